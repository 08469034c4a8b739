#include "relay/station_key.h"

#include "base/file.h"
#include "base/file_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ventorel {

namespace {

// The folder, not the file: an editor that saves by replacing the file gives
// it a new identity.
QByteArray StationIdentity(const QString& settingsPath)
{
    const QFileInfo file(settingsPath);
    try {
        return QByteArray::fromStdString(FileIdentity(QFile::encodeName(file.absolutePath()).toStdString())) + '/' +
               QFile::encodeName(file.fileName());
    } catch (const FileError&) {
        return QFileInfo(file.absolutePath()).canonicalFilePath().toUtf8() + '/' + QFile::encodeName(file.fileName());
    }
}

}  // namespace

QString StationKey(const QString& settingsPath)
{
    const QByteArray digest = QCryptographicHash::hash(StationIdentity(settingsPath), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

QString StateFolder(const QString& unitFolders)
{
    // systemd may list several folders, separated by ":"; the unit asks for one.
    QString unitFolder = unitFolders.section(u':', 0, 0);
    if (!unitFolder.isEmpty())
        return unitFolder;
    const QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(stateHome))
        return stateHome + u"/ventorel"_qs;
    return QDir::homePath() + u"/.local/state/ventorel"_qs;
}

}  // namespace ventorel
