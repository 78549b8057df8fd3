/*
 * Keeps written bytes in a growing buffer with a movable write position.
 */
#include "VxlOutput.h"

#include "Errors.h"

#include <algorithm>
#include <cstring>

std::size_t MemoryOutput::write(const uint8_t* data, std::size_t size) {
    std::size_t take = size;
    if (m_limited) {
        // With capacity 10 and position 8, a 5-byte write takes 2.
        take = m_position >= m_capacity ? 0 : std::min<uint64_t>(size, m_capacity - m_position);
    }
    const uint64_t end = m_position + take;
    // Overwriting after a seek back leaves the size alone.
    if (end > m_bytes.size()) {
        m_bytes.resize(end);
    }
    if (take > 0) {
        std::memcpy(m_bytes.data() + m_position, data, take);
    }
    m_position = end;
    return take;
}

void MemoryOutput::seek(uint64_t position) {
    if (position > m_bytes.size()) {
        throw IoError("Seek past the end of the written bytes");
    }
    m_position = position;
}
