/*
 * Finds a control's state by its table index; an unknown name gives -1, which at() rejects by
 * throwing std::out_of_range.
 */
#include "ControlState.h"

#include "CommandTable.h"

const ActionState& ControlState::command(std::string_view id) const {
    return Commands.at(static_cast<std::size_t>(commandIndex(id)));
}

const ActionState& ControlState::menu(std::string_view id) const {
    return Menus.at(static_cast<std::size_t>(menuIndex(id)));
}

std::string cubeListEntryText(int32_t index) {
    return "Cube " + std::to_string(index + 1);
}
