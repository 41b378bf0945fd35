#pragma once

#include "AntevisarExport.h"

#include <QString>
#include <QUuid>
#include <optional>

class QWidget;

// The results of the server's entry points, numbered as the old platform
// numbered them, so that a host reads them the same way.
namespace ServerResult {
inline constexpr qint32 Ok = 0;
inline constexpr qint32 False = 1;
inline constexpr qint32 NullPointer = qint32(0x80004003u);
inline constexpr qint32 ClassNotAvailable = qint32(0x80040111u);
inline constexpr qint32 ClassNotRecorded = qint32(0x80040201u);
} // namespace ServerResult

// What a host gets from DllGetClassObject: it makes the controls of one class.
class ANTEVISAR_EXPORT ControlFactory
{
public:
    virtual ~ControlFactory();
    virtual QWidget* CreateInstance(QWidget* parent) = 0;
    // A locked server is not unloaded even with no control alive.
    virtual void LockServer(bool lock) = 0;
};

// The per-user record of the control servers on this machine, an INI file
// with one group per control class and per type library. Hosts look up a
// class there to find the library that makes it.
class ANTEVISAR_EXPORT ControlRegistry
{
public:
    struct ClassRecord
    {
        QString className;
        QString classId;
        QString typeLibrary;
        QString typeLibraryId;
        QString typeLibraryVersion;
        QString library;
    };

    // TAVOLARIA_CONTROL_REGISTRY names the file when set, else it is
    // controls.ini in the user's configuration folder ($XDG_CONFIG_HOME/tavolaria).
    static QString path();
    static std::optional<ClassRecord> find(const QUuid& classId);
};

// The entry points a host finds in the library by name.
extern "C" {
// Records the control class and its type library in the registry.
ANTEVISAR_EXPORT qint32 DllRegisterServer();
// Takes them out again; other servers' records stay.
ANTEVISAR_EXPORT qint32 DllUnregisterServer();
// The factory of the class classId; *factory is null for a class not served here.
ANTEVISAR_EXPORT qint32 DllGetClassObject(const QUuid* classId, ControlFactory** factory);
// Ok when no control is alive and no host holds a lock, else False.
ANTEVISAR_EXPORT qint32 DllCanUnloadNow();
}
