#pragma once

#include <QString>

#include <functional>

// Where the artists screens lead: a person's page on the landing shell's
// stack. Tests replace the opener to observe it.
namespace CastLinks {

using PersonOpener = std::function<void(const QString &id)>;
void openPerson(const QString &id);
// An empty opener restores the shell's.
void setPersonOpener(PersonOpener opener);

} // namespace CastLinks
