#pragma once

#include <QString>

namespace ventorel {

// A name for the station whose settings file is at `settingsPath`, 32
// hexadecimal digits: the same for every path that reaches that file, and
// after its folder is moved within its file system; another for a copied
// folder, which is another station.
QString StationKey(const QString& settingsPath);

// Where the user's programs keep what outlives them: the folder systemd made
// for the unit, the first that `unitFolders` lists as its STATE_DIRECTORY
// does; else $XDG_STATE_HOME/ventorel, else ~/.local/state/ventorel.
QString StateFolder(const QString& unitFolders = {});

}  // namespace ventorel
