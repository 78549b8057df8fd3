#pragma once

// The typed failures of the project library. Each carries the text the
// user is shown; the command that started the work reports it.

#include <stdexcept>
#include <string>

// The VXL reader or writer stopped on a failure the editor shows in its
// "Debug:" box; what() is the reader's or writer's text.
class VxlFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A change of the cube list that the project refuses; nothing was changed.
// The editor shows what() as a warning.
class CubeChangeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cube (or the box it is made of) reaches outside the grid or has a
// minimum above its maximum; nothing was changed.
class CubeOutsideGrid : public CubeChangeRefused {
public:
    using CubeChangeRefused::CubeChangeRefused;
};

// A change of the section list or of a section that the project refuses
// (the section limit, the last section, a name that does not fit, a size
// that cuts a cube); nothing was changed. Shown as a warning.
class SectionChangeRefused : public CubeChangeRefused {
public:
    using CubeChangeRefused::CubeChangeRefused;
};

// A failure's text as a report shows it: ending with a full stop.
inline std::string withFullStop(std::string text) {
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

// A VXL section that cannot become a cube list (no such section, or more
// cubes than a list may hold); nothing was imported.
class ImportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
