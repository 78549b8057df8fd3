#pragma once

// The HVA motion file that the games load beside a VXL model of the same
// name: one 3 x 4 transform per section and animation frame. The editor
// writes one frame with the identity transform for every section.
//
// Layout, little-endian, no padding:
//
//   offset            size       field
//   0                 16         Name: the file's base name, at most 15
//                                characters, zero-padded (kHvaNameSize)
//   16                4          frame count F, unsigned 32-bit
//   20                4          section count S, unsigned 32-bit
//   24                16 x S     section names, zero-padded as in the VXL
//   24 + 16 S         48 x F x S transforms, frame by frame, each frame the
//                                S sections in order: 12 IEEE singles, three
//                                rows of four (rotation 3 x 3 | translation)
//
// The file is 24 + 16 S + 48 F S bytes long.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kHvaNameSize = 16;     // 15 characters and a zero
inline constexpr std::size_t kHvaHeaderSize = 24;   // name, frame and section counts
inline constexpr std::size_t kHvaMatrixValues = 12; // three rows of four
inline constexpr std::size_t kHvaMatrixSize = kHvaMatrixValues * 4;

// The name an HVA file carries for the file at path: its base name without
// folder and extension ("tank" for "/mods/tank.hva"), cut to at most 15
// bytes at a character boundary.
std::string hvaNameForPath(const std::string& path);

// The bytes of an HVA file of one frame in which every section stands at the
// identity transform. sectionNames: the 16-byte names of the VXL sections, in
// order; each is written up to its first zero byte, zero-padded.
std::vector<uint8_t> writeIdentityHva(const std::string& name,
                                      std::span<const std::array<char, kHvaNameSize>> sectionNames);
