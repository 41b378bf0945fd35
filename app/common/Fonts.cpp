#include "Fonts.h"

#include "AsideWork.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace Fonts {

namespace {

AsideWork& configuration()
{
    static AsideWork w;
    return w;
}

AsideWork& list()
{
    static AsideWork w;
    return w;
}

void waitForList()
{
    list().wait();
}

} // namespace

void readConfigurationAhead()
{
    configuration().start([]() { FcInit(); });
}

void loadAside()
{
    const bool started = list().start([]() {
        // Two readers of the configuration at once would each read it whole.
        configuration().wait();
        QFontDatabase::families();
    });
    if (started)
        qAddPostRoutine(waitForList);
}

} // namespace Fonts
