// Today's engine, for the test on the next one: makes a file with the demo
// restaurant under a given key, or prints the rows of one.
#include "Database.h"
#include "DbError.h"
#include "DemoRestaurant.h"
#include "RowDump.h"
#include "Schema.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4 || (args.at(1) != u"make" && args.at(1) != u"dump")) {
        std::fputs("usage: cipher3_file make|dump FILE KEY\n", stderr);
        return 2;
    }
    try {
        Database db;
        if (args.at(1) == u"make") {
            db.create(args.at(2), args.at(3));
            Schema::create(db);
            DemoRestaurant::write(db);
            return 0;
        }
        db.open(args.at(2), args.at(3));
        std::fputs(rowDump(db).join(QLatin1Char('\n')).toUtf8().constData(), stdout);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.numbered().toUtf8().constData());
        return 1;
    }
}
