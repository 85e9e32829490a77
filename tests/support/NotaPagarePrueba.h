#pragma once

#include <QString>
#include <QStringList>

class SeccionInforme;

// The printed promissory note as a reader sees it.
namespace NotaPagarePrueba {

// The note's lines in the text pdftotext -layout reads from a printout,
// each with its blanks collapsed: from the line of "BUENO POR", as many as
// 'cuantas'; fewer when the text ends first, none without the note.
QStringList Renglones(const QString &texto, int cuantas);

// The blanks of a printed note, as it prints them; the parties and places
// are those the CFDI tests' documents and branch carry.
struct Datos {
    QString dia;     // "05 de ene"
    QString anio;    // "2023"
    QString importe; // "$ 1,160.50"
    QString vence;   // "04/02/2023"
    QString letra;   // the amount in words
    QString lugar = QStringLiteral("MONTERREY, NUEVO LEON");
    QString acreedor = QStringLiteral("ESCUELA KEMPER URGATE");
    QString deudor = QStringLiteral("UNIVERSIDAD ROBOTICA ESPAÑOLA");
    QString documento = QStringLiteral("A 125");
    QString domicilio = QStringLiteral("CALLE MAR BALTICO 1520");
    QString colonia = QStringLiteral("VISTA HERMOSA");
    QString interes = QStringLiteral("5% MENSUAL"); // the rate once, then its term
};

// The note's lines as Renglones reads them, in reading order: its wording
// with the blanks filled; the guarantor's spaced caption reads "FIRMA AVAL"
// beside the debtor's wrapped one.
QStringList Esperado(const Datos &d);

// The captions of the section's visible labels that their boxes cut: wider
// or, wrapped, taller than a box that does not grow.
QStringList Cortados(const SeccionInforme &seccion);

} // namespace NotaPagarePrueba
