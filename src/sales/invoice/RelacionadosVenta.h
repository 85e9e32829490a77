#pragma once

// The related-CFDI tab of the sales document windows (invoice, credit note,
// quote): one relation type and a list of UUIDs found by series and folio
// or typed.
//
// Usage: the window builds it on its header tab strip once its first tabs
// are there; the piece adds the tab "Documentos Relacionados" (the window
// shows or hides it with its chkTipoRelacion) and owns its controls, named
// as the window's members; the window inherits ControlesRelacionados and
// takes them with one assignment:
//
//     m_relacionados = new RelacionadosVenta(this, SSTab1, &PartidaRelacionados,
//                                            [this](auto &donde, auto &e) { Reportar(donde, e); });
//     static_cast<ControlesRelacionados &>(*this) = *m_relacionados;
//     ...
//     m_relacionados->ConfiguraMSFGRelacionados();   // at set-up
//     m_relacionados->LimpiarGridRelacionados();     // when the lines go
//
// The counter is the window's (PartidaRelacionados); the piece keeps it
// with the grid's rows. The look-up, add, modify and delete commands are
// wired by the piece.

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// The controls the related-CFDI tab builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesRelacionados {
    QLineEdit *txtSerieRelacionado = nullptr;
    QLineEdit *txtFolioRelacionado = nullptr;
    QPushButton *cmdBuscaRelacionado = nullptr;
    QLineEdit *txtUUID = nullptr;
    QPushButton *cmdAgregaRelacionado = nullptr;
    QPushButton *cmdModificaRelacionado = nullptr;
    QPushButton *cmdEliminaRelacionado = nullptr;
    QComboBox *txtTipoRelacion = nullptr;
    QTableWidget *MSFGrelacionados = nullptr;
};

class RelacionadosVenta : public QObject, public ControlesRelacionados {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    RelacionadosVenta(QWidget *ventana, QTabWidget *pestanas, qint32 *partidas, Reporte reportar);

    // The grid's header "UUID" and one blank row.
    void ConfiguraMSFGRelacionados();
    // Empties the grid (one blank row) and its counter.
    void LimpiarGridRelacionados();

    void cmdBuscaRelacionado_Click();
    void cmdAgregaRelacionado_Click();
    void cmdModificaRelacionado_Click();
    void cmdEliminaRelacionado_Click();

    // Row r (from 1) of a list whose count is 'partidas' goes. The last one
    // leaves the grid's blank row behind and the message says the list is
    // empty (as does a removal from an empty list); the count never goes
    // below 0.
    template <class Contador>
    static void QuitarRenglon(QTableWidget *grid, int r, Contador &partidas, const QString &mensaje,
                              const QString &titulo)
    {
        const bool ultimo = partidas < 2;
        Quitar(grid, r, ultimo, mensaje, titulo);
        if (partidas > 0)
            --partidas;
    }

private:
    static void Quitar(QTableWidget *grid, int r, bool ultimo, const QString &mensaje, const QString &titulo);

    qint32 *m_partidas;
    Reporte m_reportar;
};
