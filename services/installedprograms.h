#pragma once

// What an area's install returns: while it lives, the area's programs serve through `Services`, the
// menu-bar catalog and the program registry; destroying it unplugs them again, so nothing is left
// pointing at programs that are gone.
class InstalledPrograms
{
public:
    virtual ~InstalledPrograms() = default;

protected:
    InstalledPrograms() = default;
    InstalledPrograms(const InstalledPrograms &) = delete;
    InstalledPrograms &operator=(const InstalledPrograms &) = delete;
};
