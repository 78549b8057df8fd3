#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the VXL writer puts its bytes. write() reports how many bytes it
// took: fewer than asked means the medium is full (a short write). Any other
// failure (a seek or write the medium refuses) throws IoError.
class VxlOutput {
public:
    virtual ~VxlOutput() = default;
    virtual std::size_t write(const uint8_t* data, std::size_t size) = 0;
    virtual void seek(uint64_t position) = 0;
    virtual uint64_t position() const = 0;
};

// Bytes kept in memory. With a capacity, writes past it come up short, which
// is how tests reach the writer's short-write messages.
class MemoryOutput : public VxlOutput {
public:
    MemoryOutput() = default;
    explicit MemoryOutput(std::size_t capacity) : m_capacity(capacity), m_limited(true) {}

    std::size_t write(const uint8_t* data, std::size_t size) override;
    void seek(uint64_t position) override;
    uint64_t position() const override { return m_position; }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
    std::size_t m_capacity = 0;
    bool m_limited = false;
};
