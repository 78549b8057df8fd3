/*
 * Keeps undo and redo as two stacks with the nearest step at the back; stepping either way takes
 * from one and files the caller's present list on the other.
 */
#include "UndoHistory.h"

#include <algorithm>

bool UndoHistory::record(const TSVXL& before, const TSVXL& after) {
    if (before == after)
        return false;
    m_undo.push_back(before);
    // The front is the oldest step, so step 501 pushes out step 1.
    if (m_undo.size() > kUndoDepth)
        m_undo.pop_front();
    m_redo.clear();
    return true;
}

std::optional<TSVXL> UndoHistory::undo(const TSVXL& current) {
    if (m_undo.empty())
        return std::nullopt;
    TSVXL restored = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(current);
    return restored;
}

std::optional<TSVXL> UndoHistory::redo(const TSVXL& current) {
    if (m_redo.empty())
        return std::nullopt;
    TSVXL restored = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(current);
    return restored;
}

void UndoHistory::clear() {
    m_undo.clear();
    m_redo.clear();
}
