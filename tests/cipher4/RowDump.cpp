#include "RowDump.h"

#include "Database.h"
#include "Statement.h"

QStringList rowDump(Database& db)
{
    QStringList tables;
    {
        Statement names(db, Sql("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"), true);
        while (names.step())
            tables << names.column(0).toString();
    }
    QStringList lines;
    for (const QString& table : tables) {
        Statement rows(db, Sql(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid;").arg(table)),
                       true);
        while (rows.step()) {
            QStringList values{table};
            for (int i = 0; i < rows.columnCount(); ++i) {
                const QVariant v = rows.column(i);
                values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines;
}
