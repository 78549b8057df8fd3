/*
 * Keeps undo and redo as two stacks of steps, each with its next step at the back. The record
 * functions build a step and hand it to push, which appends it to m_undo and empties m_redo. The
 * walk functions look at the next step, check its kind and let moveNext shift it to the other
 * stack; its contents stay as recorded, and the direction decides which side of it is read. A step
 * with neither Sections nor Motion set is a cube change.
 */
#include "UndoHistory.h"

#include <algorithm>
#include <stdexcept>

bool UndoHistory::record(const CubeList& before, const CubeList& after, int32_t section,
                         std::string name) {
    const std::vector<Cube>& a = before.Cubes;
    const std::vector<Cube>& b = after.Cubes;
    // The cubes both lists share at their start and at their end stay out.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    if (head == a.size() && head == b.size())
        return false;
    // The tail may only use what head left over, or a cube would count for both ends. Example:
    // from A A to A A A, head is 2 and the tail limit for a is 0, so the step is place 2, nothing
    // removed, one A inserted.
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    recordSplice(head, std::vector<Cube>(a.begin() + std::ptrdiff_t(head), a.end() - std::ptrdiff_t(tail)),
                 std::vector<Cube>(b.begin() + std::ptrdiff_t(head), b.end() - std::ptrdiff_t(tail)),
                 section, std::move(name));
    return true;
}

void UndoHistory::recordSplice(std::size_t at, std::vector<Cube> removed,
                               std::vector<Cube> inserted, int32_t section, std::string name) {
    Step step;
    step.At = at;
    step.Removed = std::move(removed);
    step.Inserted = std::move(inserted);
    step.Section = section;
    step.Name = std::move(name);
    push(std::move(step));
}

void UndoHistory::recordSections(SectionsStep change) {
    Step step;
    // The name is copied first, because the next line moves change away.
    step.Name = change.Name;
    step.Sections = std::make_shared<const SectionsStep>(std::move(change));
    push(std::move(step));
}

void UndoHistory::recordMotion(MotionStep change) {
    Step step;
    step.Name = change.Name;
    step.Motion = std::make_shared<const MotionStep>(std::move(change));
    push(std::move(step));
}

void UndoHistory::push(Step step) {
    ++m_changes;
    m_undo.push_back(std::move(step));
    // With 500 steps held, the next one makes 501 and the oldest goes. The redo steps go too: they
    // were made for a list that this change has replaced.
    if (m_undo.size() > kUndoDepth)
        m_undo.pop_front();
    m_redo.clear();
}

UndoTarget UndoHistory::targetOf(const Step& step) {
    // The pointers and the name view borrow from the step, so a target is to be read before the
    // history changes next.
    return UndoTarget{step.Section, step.Sections.get(), step.Motion.get(), step.Name};
}

const UndoHistory::Step* UndoHistory::nextStep(HistoryWalk way) const {
    if (way == HistoryWalk::Back)
        return m_undo.empty() ? nullptr : &m_undo.back();
    return m_redo.empty() ? nullptr : &m_redo.back();
}

std::optional<UndoTarget> UndoHistory::next(HistoryWalk way) const {
    const Step* step = nextStep(way);
    if (step == nullptr)
        return std::nullopt;
    return targetOf(*step);
}

UndoHistory::Step& UndoHistory::moveNext(HistoryWalk way, bool (*fits)(const Step&),
                                         const char* what) {
    const Step* step = nextStep(way);
    // Checked before anything moves, so a throw leaves both stacks and the count as they were. An
    // empty stack throws too, unlike in walkSplice, which returns nothing for it.
    if (step == nullptr || !fits(*step))
        throw std::logic_error(std::string("The next step does not change ") + what);
    ++m_changes;
    if (way == HistoryWalk::Back) {
        m_redo.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
        return m_redo.back();
    }
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return m_undo.back();
}

const SectionsStep& UndoHistory::walkSections(HistoryWalk way) {
    const auto fits = [](const Step& step) { return step.Sections != nullptr; };
    return *moveNext(way, fits, "the section list").Sections;
}

const MotionStep& UndoHistory::walkMotion(HistoryWalk way) {
    const auto fits = [](const Step& step) { return step.Motion != nullptr; };
    return *moveNext(way, fits, "a placement or the frames").Motion;
}

std::optional<CubeSplice> UndoHistory::walkSplice(HistoryWalk way, std::size_t listSize) {
    const Step* step = nextStep(way);
    if (step == nullptr)
        return std::nullopt;
    const auto fits = [](const Step& next) { return !next.Sections && !next.Motion; };
    if (!fits(*step))
        throw std::logic_error("The next step does not change a cube list");
    const bool back = way == HistoryWalk::Back;
    // A step at 5 that removed 2 cubes and inserted 3 takes out 3 and puts back 2 when walked
    // back, so the list must hold at least 8 cubes; walked forward it takes out 2 and needs 7.
    const std::vector<Cube>& out = back ? step->Inserted : step->Removed;
    // Checked before the step moves: a step that does not fit stays.
    if (step->At + out.size() > listSize)
        throw std::logic_error("The undo step does not fit the cube list it is applied to");
    // The cubes are copied, as the step stays for the opposite walk, and this happens before
    // moveNext, which moves away the contents that step and out refer to.
    CubeSplice splice{step->At, out.size(), back ? step->Removed : step->Inserted};
    moveNext(way, fits, "a cube list");
    return splice;
}

std::optional<CubeList> UndoHistory::walk(HistoryWalk way, const CubeList& current) {
    std::optional<CubeSplice> splice = walkSplice(way, current.Cubes.size());
    if (!splice)
        return std::nullopt;
    CubeList result = current;
    const auto from = result.Cubes.begin() + std::ptrdiff_t(splice->At);
    result.Cubes.erase(from, from + std::ptrdiff_t(splice->Removed));
    // The place is worked out anew from begin(), since erase has invalidated from.
    result.Cubes.insert(result.Cubes.begin() + std::ptrdiff_t(splice->At),
                        splice->Inserted.begin(), splice->Inserted.end());
    return result;
}

void UndoHistory::clear() {
    // Counted up rather than reset, so that a holder of an older count sees a difference.
    ++m_changes;
    m_undo.clear();
    m_redo.clear();
}

std::size_t UndoHistory::byteCount() const {
    std::size_t bytes = sizeof(*this);
    const auto add = [&bytes](const Step& step) {
        bytes += sizeof(Step) + (step.Removed.capacity() + step.Inserted.capacity()) * sizeof(Cube);
        if (step.Sections)
            for (const auto* list : {&step.Sections->Removed, &step.Sections->Inserted})
                for (const ProjectSection& section : *list)
                    bytes += sizeof(ProjectSection) + section.Cubes.Cubes.size() * sizeof(Cube) +
                             section.Motion.size() * sizeof(HvaMatrix);
        if (step.Motion) {
            bytes += sizeof(MotionStep) + step.Motion->Name.capacity();
            for (const auto* frames : {&step.Motion->Removed, &step.Motion->Inserted})
                for (const MotionFrame& frame : *frames)
                    bytes += sizeof(MotionFrame) + frame.capacity() * sizeof(HvaMatrix);
        }
    };
    std::for_each(m_undo.begin(), m_undo.end(), add);
    std::for_each(m_redo.begin(), m_redo.end(), add);
    // Adds the slots m_redo has reserved but not filled: with capacity 8 and 5 steps, 3 more
    // Steps.
    bytes += m_redo.capacity() * sizeof(Step) - m_redo.size() * sizeof(Step);
    return bytes;
}
