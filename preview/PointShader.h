#pragma once

// How the preview shades a lit point (PointSplatRenderer::paintPicture); a
// private part of PointSplatRenderer.

#include "DepthGrid.h"
#include "PlaneRotation.h"
#include "PointSplatRenderer.h"
#include "PreviewLighting.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The brightness of the point behind a depth-buffer key: the point's cell
// comes from the key's sequence number, its normal from the gathered normals.
// The normal is turned as the point was: each plane step maps a pair (A, B)
// as RotatePair does, to (|A| sin C + B cos C, |A| cos C - B sin C), so the
// normal's A part changes sign wherever the point's A was negative; the
// result is the normal of the surface as drawn.
class PointSplatRenderer::PointShader {
public:
    PointShader(const PointSplatRenderer& View, bool Lit, const PairTable* FirstStep)
        : m_view(View), m_firstStep(FirstStep), m_table(lightingTable(View.m_builtLighting)) {
        if (!Lit)
            return;
        for (const auto& [angleX, angleY, angleZ] : View.m_rotations)
            m_turns.push_back(Turn{double(sinDeg(angleX)), double(cosDeg(angleX)),
                                   double(sinDeg(angleY)), double(cosDeg(angleY)),
                                   double(sinDeg(angleZ)), double(cosDeg(angleZ))});
        if (m_firstStep == nullptr)
            return;
        // One rotation: the first step's A is the cell's x, never negative,
        // so the brightness depends only on the normal and two signs.
        m_tabled.resize(4 * m_table.size());
        for (int folds = 0; folds < 4; ++folds)
            for (std::size_t n = 0; n < m_table.size(); ++n) {
                const std::array<std::array<bool, 3>, 1> fold{
                    {{false, (folds & 1) != 0, (folds & 2) != 0}}};
                m_tabled[std::size_t(folds) * m_table.size() + n] =
                    turnedBrightness(m_table[n], fold);
            }
    }

    double brightness(uint64_t Key) const {
        const auto [x, y, z] = keyCell(Key);
        const uint8_t normal = m_view.m_normals[m_view.cellIndex(x, y, z)];
        if (normal >= m_table.size())
            return kAmbientLight;
        if (m_firstStep != nullptr) {
            const std::array<int16_t, 2>& step1 = m_firstStep->row(x)[y - m_firstStep->MinB];
            const int folds =
                m_view.CentreOnModel ? 0 : (step1[1] < 0 ? 1 : 0) | (step1[0] < 0 ? 2 : 0);
            return m_tabled[std::size_t(folds) * m_table.size() + normal];
        }
        // Several rotations (or none): follow the point through each.
        // A true rotation (CentreOnModel) never folds.
        std::vector<std::array<bool, 3>> folds;
        const bool folding = !m_view.CentreOnModel;
        const auto [originX, originY, originZ] = m_view.turnOrigin();
        const PointSplatRenderer::PlaneStep turn = m_view.planeStep();
        long double px = x - originX, py = y - originY, pz = z - originZ;
        for (const auto& [angleX, angleY, angleZ] : m_view.m_rotations) {
            std::array<bool, 3> fold{};
            fold[0] = folding && px < 0;
            turn(px, py, px, py, angleZ);
            fold[1] = folding && py < 0;
            turn(py, pz, py, pz, angleX);
            fold[2] = folding && px < 0;
            turn(px, pz, px, pz, angleY);
            folds.push_back(fold);
        }
        return turnedBrightness(m_table[normal], folds);
    }

private:
    struct Turn {
        double SinX, CosX, SinY, CosY, SinZ, CosZ;
    };

    // One plane step of a direction: (a, b) as RotatePair maps a point.
    static void step(double& A, double& B, double Sine, double Cosine, bool Fold) {
        const double a = Fold ? -A : A;
        const double b = B;
        A = a * Sine + b * Cosine;
        B = a * Cosine - b * Sine;
    }

    double turnedBrightness(const NormalVector& Normal,
                            std::span<const std::array<bool, 3>> Folds) const {
        double nx = Normal.X, ny = Normal.Y, nz = Normal.Z;
        for (std::size_t r = 0; r < m_turns.size() && r < Folds.size(); ++r) {
            const Turn& turn = m_turns[r];
            step(nx, ny, turn.SinZ, turn.CosZ, Folds[r][0]);
            step(ny, nz, turn.SinX, turn.CosX, Folds[r][1]);
            step(nx, nz, turn.SinY, turn.CosY, Folds[r][2]);
        }
        return lightBrightness(nx, ny, nz);
    }

    const PointSplatRenderer& m_view;
    const PairTable* m_firstStep;
    std::span<const NormalVector> m_table;
    std::vector<Turn> m_turns;
    std::vector<double> m_tabled; // [folds][normal]: bit 0 step 2's, bit 1 step 3's
};
