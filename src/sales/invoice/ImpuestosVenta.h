#pragma once

// The line taxes of the sales document windows (invoice, credit note,
// quote): the tab "Detalle Impuestos" with the taxes grid edited in place
// (EditorCeldasImpuestos: SAT key stored, rate applied on a pick or on
// leaving), stored back into TEMP_IMPUESTOS with the tax totals, and the
// "Agregar Imp" / "Modificar Imp" commands that open the tax editor for the
// marked line.
//
// Usage: the window builds it after its lines tab, with its origin, and
// copies the controls into its members of the same names:
//
//     m_impuestos = new ImpuestosVenta(this, *this, SSTab2, paginaLineas, Origen::NotaCredito,
//                                      [this](auto &donde, auto &e) { Reportar(donde, e); });
//     MSFlexGridImpuestos = m_impuestos->MSFlexGridImpuestos;
//     ...
//     void ConfiguraMSFGImpuestos() override { m_impuestos->ConfiguraMSFGImpuestos(); }
//
// The folio and the rows counter are the origin's (ContadoresDe); the
// editor keeps the mode it was opened with.

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace ModMSFlexGrid {
class AnfitrionDocumento;
}

class ImpuestosVenta : public QObject {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    ImpuestosVenta(QWidget *ventana, ModMSFlexGrid::AnfitrionDocumento &anfitrion, QTabWidget *pestanas,
                   QWidget *paginaLineas, int origen, Reporte reportar);

    // Empties the taxes grid and lays it out (one blank row).
    void ConfiguraMSFGImpuestos();
    // The taxes grid back into TEMP_IMPUESTOS and the tax totals.
    void SalirDeGridImpuestos();

    QTableWidget *MSFlexGridImpuestos;
    QComboBox *txtTipoImpuesto;
    QComboBox *txtImpuesto;
    QComboBox *txtTipoFactor;
    QComboBox *txtTasaOCuota;
    QPushButton *cmdAgregaImpuesto;
    QPushButton *cmdModificaImpuesto;

private:
    ModMSFlexGrid::AnfitrionDocumento &m_anfitrion;
    int m_origen;
    Reporte m_reportar;
};
