/*
 * Loads the control library at run time, calls its four entry points by name and checks what they
 * write to the registry file and which objects they hand out. Before each test init() makes a
 * fresh temporary folder and points TAVOLARIA_CONTROL_REGISTRY into it, so one test's
 * registrations never reach the next. The test also uses ControlRegistry, Identity and CbCompleta
 * directly, to compare the library's work with what the rest of the program sees. The library's
 * counts of live controls and locks are not reset between tests, so a test has to leave them at
 * zero.
 */
#include "CbCompleta.h"
#include "Identity.h"
#include "Registration.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaClassInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using Register = qint32 (*)();
using GetClassObject = qint32 (*)(const QUuid*, ControlFactory**);
using CanUnloadNow = qint32 (*)();

// The entry points as a host finds them: by name in the library's file.
struct Server
{
    QLibrary library{QStringLiteral(ANTEVISAR_FILE)};
    Register registerServer = nullptr;
    Register unregisterServer = nullptr;
    GetClassObject getClassObject = nullptr;
    CanUnloadNow canUnloadNow = nullptr;

    // The first resolve() loads the library. A library that cannot be loaded and a missing name
    // both give a null pointer, so one check of all four covers both; the reason is then in
    // library.errorString().
    bool load()
    {
        // resolve() knows nothing of parameters, so the cast must match the exported function
        // exactly; the compiler cannot check it.
        registerServer = reinterpret_cast<Register>(library.resolve("DllRegisterServer"));
        unregisterServer = reinterpret_cast<Register>(library.resolve("DllUnregisterServer"));
        getClassObject = reinterpret_cast<GetClassObject>(library.resolve("DllGetClassObject"));
        canUnloadNow = reinterpret_cast<CanUnloadNow>(library.resolve("DllCanUnloadNow"));
        return registerServer && unregisterServer && getClassObject && canUnloadNow;
    }
};

} // namespace

class tst_Registration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void identifiers_data();
    void identifiers();
    void registersClassAndTypeLibrary();
    void unregisteringLeavesOtherServers();
    void unregisteringWithoutRegistry();
    void failedWriteIsReported();
    void registryIsPerUser();
    void classObjectRoundTrip();
    void otherClassesAreNotServed();

private:
    // Replacing or destroying the object removes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_registry;
    Server m_server;
};

// Runs before every test function and every data row; when a check in here fails, Qt Test skips
// the test itself.
void tst_Registration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The folder "registry" is deliberately not made here: registering has to create it, and
    // failedWriteIsReported() puts a file in its place.
    m_registry = m_dir->filePath(QStringLiteral("registry/controls.ini"));
    // The environment belongs to the whole process, so the loaded library reads the same path as
    // ControlRegistry in this test. Setting it each time also undoes the qunsetenv() of
    // registryIsPerUser().
    qputenv("TAVOLARIA_CONTROL_REGISTRY", m_registry.toLocal8Bit());
    QVERIFY2(m_server.load(), qPrintable(m_server.library.errorString()));
}

void tst_Registration::identifiers_data()
{
    QTest::addColumn<QUuid>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("classInfo");
    // The empty last column means there is no class info to compare; identifiers() then stops
    // after the text.
    QTest::newRow("type library") << Identity::TypeLibraryId << "{123406F5-5DCA-4A4C-92CB-A113A0C83143}"
                                  << "";
    QTest::newRow("control class") << Identity::ClassId << "{F6A4C973-18E2-4E21-BB63-65139BAADC40}"
                                   << "ClassId";
    QTest::newRow("default interface")
        << Identity::DefaultInterfaceId << "{2E44FA8C-A6FC-49F8-A3F1-51FB44678B0F}"
        << "DefaultInterface";
    QTest::newRow("event interface") << Identity::EventInterfaceId << "{65699F84-6085-4EC7-92E0-96DF7D97CA66}"
                                     << "EventInterface";
}

void tst_Registration::identifiers()
{
    QFETCH(QUuid, id);
    QFETCH(QString, classInfo);
    // The comparison is exact, so braces and capital letters are part of the format;
    // QUuid::toString() alone would give small letters.
    QTEST(Identity::text(id), "text");
    if (classInfo.isEmpty())
        return;
    const QMetaObject& meta = CbCompleta::staticMetaObject;
    const int at = meta.indexOfClassInfo(classInfo.toLatin1().constData());
    // indexOfClassInfo() gives -1 for an unknown name, which must not be passed on to classInfo().
    QVERIFY(at >= 0);
    QCOMPARE(QString::fromLatin1(meta.classInfo(at).value()), Identity::text(id));
}

void tst_Registration::registersClassAndTypeLibrary()
{
    QCOMPARE(m_server.registerServer(), ServerResult::Ok);
    QVERIFY(QFile::exists(m_registry));
    const auto record = ControlRegistry::find(Identity::ClassId);
    QVERIFY(record.has_value());
    QCOMPARE(record->className, QStringLiteral("CbCompleta"));
    QCOMPARE(record->classId, QStringLiteral("{F6A4C973-18E2-4E21-BB63-65139BAADC40}"));
    QCOMPARE(record->typeLibrary, QStringLiteral("Antevisar"));
    QCOMPARE(record->typeLibraryId, QStringLiteral("{123406F5-5DCA-4A4C-92CB-A113A0C83143}"));
    QCOMPARE(record->typeLibraryVersion, QStringLiteral("1.0"));
    // Canonical paths, so a relative path or a symbolic link to the same file still compares
    // equal.
    QCOMPARE(QFileInfo(record->library).canonicalFilePath(),
             QFileInfo(QStringLiteral(ANTEVISAR_FILE)).canonicalFilePath());
    // Registering again changes nothing.
    QCOMPARE(m_server.registerServer(), ServerResult::Ok);
    QSettings registry(m_registry, QSettings::IniFormat);
    // Still two top-level groups after the second call: it wrote over its entries instead of
    // adding more.
    QCOMPARE(registry.childGroups().size(), 2);
}

void tst_Registration::unregisteringLeavesOtherServers()
{
    {
        // The inner block matters: the QSettings destructor writes the foreign entry to disk
        // before the library opens the file. The slash in the key splits group from value name, so
        // childGroups() later lists only the part before it.
        QDir().mkpath(QFileInfo(m_registry).absolutePath());
        QSettings registry(m_registry, QSettings::IniFormat);
        registry.setValue(QStringLiteral("Class.00000000-1111-2222-3333-444444444444/Name"),
                          QStringLiteral("Outro"));
    }
    QCOMPARE(m_server.registerServer(), ServerResult::Ok);
    QCOMPARE(m_server.unregisterServer(), ServerResult::Ok);
    QVERIFY(!ControlRegistry::find(Identity::ClassId).has_value());
    QSettings registry(m_registry, QSettings::IniFormat);
    // The whole list is compared, so both groups of this server must be gone and the foreign one
    // must remain.
    QCOMPARE(registry.childGroups(),
             QStringList{QStringLiteral("Class.00000000-1111-2222-3333-444444444444")});
    QCOMPARE(registry.value(QStringLiteral("Class.00000000-1111-2222-3333-444444444444/Name")).toString(),
             QStringLiteral("Outro"));
}

void tst_Registration::unregisteringWithoutRegistry()
{
    // Nothing to remove counts as success, and the call must not leave an empty file behind.
    QCOMPARE(m_server.unregisterServer(), ServerResult::Ok);
    QVERIFY(!QFile::exists(m_registry));
}

void tst_Registration::failedWriteIsReported()
{
    // A folder that cannot be made: a file stands in its place.
    QFile blocker(m_dir->filePath(QStringLiteral("registry")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(m_server.registerServer() != ServerResult::Ok);
    QVERIFY(!ControlRegistry::find(Identity::ClassId).has_value());
    // A registry that cannot be rewritten: a folder where the file should be.
    QVERIFY(QFile::remove(blocker.fileName()));
    // Works only once the blocking file is gone, since mkpath() has to create "registry" on the
    // way to a folder named controls.ini.
    QVERIFY(QDir().mkpath(m_registry));
    QVERIFY(m_server.unregisterServer() != ServerResult::Ok);
}

void tst_Registration::registryIsPerUser()
{
    qunsetenv("TAVOLARIA_CONTROL_REGISTRY");
    // A null array means the variable was not set, an empty one that it was set to nothing; the
    // isNull() test below restores either state.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
    // The path is taken while the changed variable is in force and compared after it is restored.
    // Without the override it is XDG_CONFIG_HOME followed by tavolaria/controls.ini.
    const QString path = ControlRegistry::path();
    QCOMPARE(m_server.registerServer(), ServerResult::Ok);
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);
    QCOMPARE(path, m_dir->filePath(QStringLiteral("config/tavolaria/controls.ini")));
    QVERIFY(QFile::exists(path));
}

void tst_Registration::classObjectRoundTrip()
{
    ControlFactory* factory = nullptr;
    QCOMPARE(m_server.getClassObject(&Identity::ClassId, &factory), ServerResult::Ok);
    QVERIFY(factory);
    // Holding a factory does not keep the library in use; only live controls and locks do.
    QCOMPARE(m_server.canUnloadNow(), ServerResult::Ok);

    QWidget form;
    QWidget* made = factory->CreateInstance(&form);
    // The cast succeeds only if the library and this test share one CbCompleta meta-object; a
    // second copy of the class would give null.
    auto* control = qobject_cast<CbCompleta*>(made);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &form);
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), QStringLiteral("CbCompleta"));
    QCOMPARE(m_server.canUnloadNow(), ServerResult::False);
    // Deleting a child takes it out of its parent, so form does not delete it again at the end of
    // the test.
    delete made;
    QCOMPARE(m_server.canUnloadNow(), ServerResult::Ok);
    // Every live control counts, however it was made.
    {
        CbCompleta direct;
        QCOMPARE(m_server.canUnloadNow(), ServerResult::False);
    }
    QCOMPARE(m_server.canUnloadNow(), ServerResult::Ok);
}

void tst_Registration::otherClassesAreNotServed()
{
    ControlFactory* factory = nullptr;
    const QUuid other = Identity::DefaultInterfaceId;
    // A pointer that is not null and is never followed: it shows that the refused call itself sets
    // the result to null.
    factory = reinterpret_cast<ControlFactory*>(this);
    QCOMPARE(m_server.getClassObject(&other, &factory), ServerResult::ClassNotAvailable);
    QCOMPARE(factory, nullptr);
    // A null class id is treated as an unknown class, while a null place for the result has its
    // own error code.
    QCOMPARE(m_server.getClassObject(nullptr, &factory), ServerResult::ClassNotAvailable);
    QCOMPARE(m_server.getClassObject(&Identity::ClassId, nullptr), ServerResult::NullPointer);

    // A host's lock keeps the server in use with no control alive.
    QCOMPARE(m_server.getClassObject(&Identity::ClassId, &factory), ServerResult::Ok);
    QCOMPARE(m_server.canUnloadNow(), ServerResult::Ok);
    factory->LockServer(true);
    QCOMPARE(m_server.canUnloadNow(), ServerResult::False);
    factory->LockServer(false);
    QCOMPARE(m_server.canUnloadNow(), ServerResult::Ok);
    // An unlock too many does not cancel the next lock.
    factory->LockServer(false);
    // If the extra unlock took the count to -1, this lock would only bring it back to 0 and the
    // server would report itself free. The count must stop at zero, so this lock makes it 1.
    factory->LockServer(true);
    QCOMPARE(m_server.canUnloadNow(), ServerResult::False);
    // Brings the count back to zero, as the library stays loaded after this test.
    factory->LockServer(false);
}

QTEST_MAIN(tst_Registration)
#include "tst_registration.moc"
