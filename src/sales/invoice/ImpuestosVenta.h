#pragma once

// The line taxes of the sales document windows (invoice, credit note,
// quote): the tab "Detalle Impuestos" with the taxes grid edited in place
// (EditorCeldasImpuestos: SAT key stored, rate applied on a pick or on
// leaving), stored back into TEMP_IMPUESTOS with the tax totals, and the
// "Agregar Imp" / "Modificar Imp" commands that open the tax editor for the
// marked line.
//
// Usage: the window, which inherits ControlesImpuestos, builds it after its
// lines tab, with its origin, and takes its controls with one assignment:
//
//     m_impuestos = new ImpuestosVenta(this, *this, SSTab2, paginaLineas, Origen::NotaCredito,
//                                      [this](auto &donde, auto &e) { Reportar(donde, e); });
//     static_cast<ControlesImpuestos &>(*this) = *m_impuestos;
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

// The controls the taxes tab builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesImpuestos {
    QTableWidget *MSFlexGridImpuestos = nullptr;
    QComboBox *txtTipoImpuesto = nullptr;
    QComboBox *txtImpuesto = nullptr;
    QComboBox *txtTipoFactor = nullptr;
    QComboBox *txtTasaOCuota = nullptr;
    QPushButton *cmdAgregaImpuesto = nullptr;
    QPushButton *cmdModificaImpuesto = nullptr;
};

class ImpuestosVenta : public QObject, public ControlesImpuestos {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    ImpuestosVenta(QWidget *ventana, ModMSFlexGrid::AnfitrionDocumento &anfitrion, QTabWidget *pestanas,
                   QWidget *paginaLineas, int origen, Reporte reportar);

    // Empties the taxes grid and lays it out (one blank row).
    void ConfiguraMSFGImpuestos();
    // The taxes grid back into TEMP_IMPUESTOS and the tax totals.
    void SalirDeGridImpuestos();

private:
    ModMSFlexGrid::AnfitrionDocumento &m_anfitrion;
    int m_origen;
    Reporte m_reportar;
};
