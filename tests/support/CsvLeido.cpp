/*
 * Hands the file to a small Python program that parses it with the csv module and prints the
 * records as JSON. The JSON arrays are then turned back into lists of strings.
 */
#include "CsvLeido.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace CsvLeido {

std::optional<QList<QStringList>> Filas(const QString &ruta, const QString &codificacion,
                                        const QString &delimitador, QString *error)
{
    // strict: a stray quote is an error, not a guess.
    static const QString programa =
        u"import csv, json, sys\n"
        u"with open(sys.argv[1], newline='', encoding=sys.argv[2]) as archivo:\n"
        u"    json.dump(list(csv.reader(archivo, delimiter=sys.argv[3], strict=True)), sys.stdout)\n"_s;
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s, programa, ruta, codificacion, delimitador});
    // A run that outlasts 30 seconds, crashes or exits nonzero gives nullopt. A strict-mode parse
    // error or an unknown encoding is one such case. *error then gets Python's standard error
    // followed by QProcess's error text.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return std::nullopt;
    }
    QList<QStringList> filas;
    // Output that is not a JSON array reads as an empty array, giving no rows.
    for (const QJsonValue &fila : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList campos;
        for (const QJsonValue &campo : fila.toArray())
            campos << campo.toString();
        filas << campos;
    }
    return filas;
}

} // namespace CsvLeido
