#pragma once

#include "FabricaCfdi33.h"

#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"

#include "output/InformeDocumento.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the tests of the printed 3.x documents share.
namespace Impreso33Prueba {

// The set-up every class of these tests makes.
class Caso {
public:
    // Once per class: the data folder with the authority's test seal, and
    // the printouts registered as the program registers them.
    bool Iniciar();
    void Terminar();
    // Each row: a fresh database of the row's engine, the branch writing
    // into Salida().
    bool Preparar();
    void Limpiar();
    // The engine of the current row ("sqlite", "pg"), empty for a row
    // without one.
    static QString Motor();
    QString Salida() const { return m_salida ? m_salida->path() : QString(); }
    // Where the driver writes the document's PDF.
    QString Pdf(const FabricaCfdi33::Documento &d) const;
    // The stored document's rows read and armed as the drivers arm a
    // stamped document's, in a new printout created by that name with the
    // members the drivers set (its lines, Salida(), taxes broken down,
    // output option 1, no watermark), not yet run; null when a step failed
    // (the reason logged).
    std::shared_ptr<InformeDocumento> Impreso(const FabricaCfdi33::Documento &d,
                                              const QString &formato) const;

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};

// Seals and stamps the stored document (FabricaCfdi33::Sellar), and keeps
// the stamp's date, seal and certificate in their columns as a stamped
// document has them.
bool Timbrar(const FabricaCfdi33::Documento &d);

// Where the reference texts live.
QString Referencia(const QString &nombre);

// pdftotext -layout of the PDF against the reference: empty when equal,
// the first differing line otherwise. With KANTELO_REGENERAR and escribir,
// the reference is written first.
QString DiferenciaConReferencia(const QString &pdf, const QString &nombre, bool escribir);

// What zbarimg reads in the first page of the PDF, drawn at 300 dpi into
// carpeta.
QString TextoQR(const QString &pdf, const QString &carpeta);

} // namespace Impreso33Prueba
