#include "Registration.h"

#include "CbCompleta.h"
#include "ControlServer.h"
#include "Identity.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<int> liveControls{0};
std::atomic<int> locks{0};

QString classGroup()
{
    return QStringLiteral("Class.") + Identity::ClassId.toString(QUuid::WithoutBraces).toUpper();
}

QString typeLibraryGroup()
{
    return QStringLiteral("TypeLibrary.") + Identity::TypeLibraryId.toString(QUuid::WithoutBraces).toUpper();
}

QString version()
{
    return QString::number(Identity::TypeLibraryMajor) + u'.' + QString::number(Identity::TypeLibraryMinor);
}

// The file this code was loaded from, as the host will open it again.
QString libraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// One write for both records: the file is replaced whole or not at all.
bool written(QSettings& registry)
{
    registry.sync();
    return registry.status() == QSettings::NoError;
}

class CbCompletaFactory final : public ControlFactory
{
public:
    QWidget* CreateInstance(QWidget* parent) override { return new CbCompleta(parent); }
    void LockServer(bool lock) override { ControlServer::lock(lock); }
};

} // namespace

ControlFactory::~ControlFactory() = default;

namespace ControlServer {

void controlCreated()
{
    ++liveControls;
}

void controlDestroyed()
{
    --liveControls;
}

void lock(bool locked)
{
    if (locked)
        ++locks;
    else if (locks > 0)
        --locks;
}

bool inUse()
{
    return liveControls > 0 || locks > 0;
}

} // namespace ControlServer

QString ControlRegistry::path()
{
    const QString chosen = qEnvironmentVariable("TAVOLARIA_CONTROL_REGISTRY");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tavolaria/controls.ini");
}

std::optional<ControlRegistry::ClassRecord> ControlRegistry::find(const QUuid& classId)
{
    QSettings registry(path(), QSettings::IniFormat);
    const QString group = QStringLiteral("Class.") + classId.toString(QUuid::WithoutBraces).toUpper();
    if (!registry.childGroups().contains(group))
        return std::nullopt;
    registry.beginGroup(group);
    ClassRecord record;
    record.className = registry.value(QStringLiteral("Name")).toString();
    record.classId = registry.value(QStringLiteral("ClassId")).toString();
    record.typeLibraryId = registry.value(QStringLiteral("TypeLibraryId")).toString();
    record.library = registry.value(QStringLiteral("Library")).toString();
    registry.endGroup();
    const QString libraryGroup =
        QStringLiteral("TypeLibrary.") + QUuid(record.typeLibraryId).toString(QUuid::WithoutBraces).toUpper();
    registry.beginGroup(libraryGroup);
    record.typeLibrary = registry.value(QStringLiteral("Name")).toString();
    record.typeLibraryVersion = registry.value(QStringLiteral("Version")).toString();
    registry.endGroup();
    return record;
}

qint32 DllRegisterServer()
{
    const QString library = libraryPath();
    if (library.isEmpty())
        return ServerResult::ClassNotRecorded;
    QSettings registry(ControlRegistry::path(), QSettings::IniFormat);

    registry.beginGroup(typeLibraryGroup());
    registry.setValue(QStringLiteral("Name"), QString::fromLatin1(Identity::TypeLibraryName));
    registry.setValue(QStringLiteral("TypeLibraryId"), Identity::text(Identity::TypeLibraryId));
    registry.setValue(QStringLiteral("Version"), version());
    registry.setValue(QStringLiteral("Library"), library);
    registry.endGroup();

    registry.beginGroup(classGroup());
    registry.setValue(QStringLiteral("Name"), QString::fromLatin1(Identity::ClassName));
    registry.setValue(QStringLiteral("ProgId"), QString::fromLatin1(Identity::TypeLibraryName) + u'.' +
                                                    QString::fromLatin1(Identity::ClassName));
    registry.setValue(QStringLiteral("ClassId"), Identity::text(Identity::ClassId));
    registry.setValue(QStringLiteral("TypeLibraryId"), Identity::text(Identity::TypeLibraryId));
    registry.setValue(QStringLiteral("Library"), library);
    registry.endGroup();
    return written(registry) ? ServerResult::Ok : ServerResult::ClassNotRecorded;
}

qint32 DllUnregisterServer()
{
    QSettings registry(ControlRegistry::path(), QSettings::IniFormat);
    registry.remove(classGroup());
    registry.remove(typeLibraryGroup());
    return written(registry) ? ServerResult::Ok : ServerResult::ClassNotRecorded;
}

qint32 DllGetClassObject(const QUuid* classId, ControlFactory** factory)
{
    if (!factory)
        return ServerResult::NullPointer;
    *factory = nullptr;
    if (!classId || *classId != Identity::ClassId)
        return ServerResult::ClassNotAvailable;
    static CbCompletaFactory cbCompleta;
    *factory = &cbCompleta;
    return ServerResult::Ok;
}

qint32 DllCanUnloadNow()
{
    return ControlServer::inUse() ? ServerResult::False : ServerResult::Ok;
}
