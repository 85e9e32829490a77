#pragma once

#include "RutasFuentes.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The tax authority's published files that tests and benchmarks hold the
// program's output against: schemas, original-string stylesheets, and its
// test seal certificate and key. They are not part of the repository: the
// folder KANTELO_SAT names holds them, or else ../shared/sat beside the
// clone (RutasFuentes::SatJunto, set by the build). A test that needs them skips
// with USAR_ARCHIVOS_SAT() when they are missing, saying what and where.
namespace ArchivosSat {

inline QString Carpeta()
{
    const QString elegida = qEnvironmentVariable("KANTELO_SAT");
    return QDir::cleanPath(elegida.isEmpty() ? RutasFuentes::SatJunto() : elegida);
}

// A file of the folder, by its path inside it ("certs/EKU9003173C9.cer").
inline QString Ruta(const QString &relativa)
{
    return QDir::cleanPath(Carpeta() + QLatin1Char('/') + relativa);
}

// The files the tests name; the schemas bring the rest of the folder in.
inline QStringList Usados()
{
    return {QStringLiteral("certs/EKU9003173C9.cer"),
            QStringLiteral("certs/EKU9003173C9.key"),
            QStringLiteral("cfdi40-completo.xsd"),
            QStringLiteral("cfdi33-completo.xsd"),
            QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"),
            QStringLiteral("cfd/3/cadenaoriginal_3_3/cadenaoriginal_3_3.xslt"),
            QStringLiteral("cfd/TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt"),
            QStringLiteral("cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd")};
}

// Empty when every file is in place; otherwise what is missing, where it was
// looked for and where the README says to get it.
inline QString Faltantes()
{
    QStringList faltan;
    for (const QString &relativa : Usados())
        if (!QFileInfo(Ruta(relativa)).isFile())
            faltan << relativa;
    if (faltan.isEmpty())
        return {};
    return QStringLiteral("Faltan archivos publicados del SAT (esquemas XSD, hojas XSLT, certificado y "
                          "llave de prueba): ") +
           faltan.join(QStringLiteral(", ")) + QStringLiteral(" en ") + Carpeta() +
           QStringLiteral(". Póngalos en ../shared/sat junto al repositorio o señale su carpeta con "
                          "KANTELO_SAT; vea \"Archivos del SAT para las pruebas\" en README.md.");
}

} // namespace ArchivosSat

// Skips the test (or, in initTestCase, the whole class) when the
// authority's files are missing.
#define USAR_ARCHIVOS_SAT()                                                                                        \
    do {                                                                                                           \
        const QString faltantes_ = ArchivosSat::Faltantes();                                                       \
        if (!faltantes_.isEmpty())                                                                                 \
            QSKIP(qPrintable(faltantes_));                                                                         \
    } while (false)
