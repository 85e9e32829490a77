/*
 * Exports the Documento to a PDF in a temporary folder and runs pdftotext on it, returning the
 * text it writes to standard output. Comparar holds the -layout text against a reference file
 * under the test folder, line by line. When KANTELO_REGENERAR is set, it first overwrites that
 * reference file with this run's text.
 */
#include "TextoReferencia.h"

#include "RutasFuentes.h"

#include "output/Exportar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace TextoReferencia {

QString TextoPdf(const Documento &documento)
{
    return Pdftotext(documento, {u"-layout"_s});
}

QString Pdftotext(const Documento &documento, const QStringList &opciones)
{
    // The folder and the PDF are removed when this function returns; by then the output is held in
    // memory.
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(u"referencia.pdf"_s);
    if (!Exportar::Pdf(documento, pdf)) {
        qWarning() << "no se pudo escribir" << pdf;
        return {};
    }
    QProcess texto;
    // "-" as the output file makes pdftotext write to standard output.
    texto.start(u"pdftotext"_s, opciones + QStringList{pdf, u"-"_s});
    // A timeout after 60 s or a non-zero exit yields an empty string, which callers take as
    // failure.
    if (!texto.waitForFinished(60000) || texto.exitCode() != 0) {
        qWarning() << "pdftotext falló:" << texto.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(texto.readAllStandardOutput());
}

QString Comparar(const Documento &documento, const QString &referencia)
{
    const QString obtenido = TextoPdf(documento);
    if (obtenido.isEmpty())
        return u"sin texto del PDF"_s;
    QFile archivo(RutasFuentes::Pruebas() + u"/"_s + referencia);
    // After regenerating, the new file is read back and compared like any other reference.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(obtenido.toUtf8()) < 0)
            return u"no se pudo escribir "_s + archivo.fileName();
        archivo.close();
    }
    if (!archivo.open(QIODevice::ReadOnly))
        return u"no se pudo leer "_s + archivo.fileName();
    const QStringList esperadas = QString::fromUtf8(archivo.readAll()).split(u'\n');
    const QStringList lineas = obtenido.split(u'\n');
    for (qsizetype i = 0; i < qMax(esperadas.size(), lineas.size()); ++i)
        if (esperadas.value(i) != lineas.value(i))
            return u"línea %1 de %2:\n  esperada: «%3»\n  obtenida: «%4»"_s.arg(i + 1)
                .arg(referencia, esperadas.value(i), lineas.value(i));
    return {};
}

} // namespace TextoReferencia
