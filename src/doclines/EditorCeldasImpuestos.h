#pragma once

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QEvent;
class QTableWidget;
class QWidget;

// The taxes grid of a document window edited in place: four drop-down boxes
// laid over the cells of the kind, tax, factor type and rate columns. A box
// opens on a double click, narrows the lists of the boxes after it and
// writes its cell when it is left; the rate is applied when picked or left,
// never per key ("0.16" typed would be taken at "0"). When the grid itself
// is left the window stores the rows and recomputes its totals: that is the
// window's own part.
class EditorCeldasImpuestos : public QObject {
    Q_OBJECT
public:
    using Guardar = std::function<void()>;
    using Reportar = std::function<void(const QString &donde, const ErrorBD &error)>;

    // The boxes are made over the grid's cells, hidden, under the names the
    // windows give them (txtTipoImpuesto, txtImpuesto, txtTipoFactor,
    // txtTasaOCuota); the window fills the lists of the last three. Made
    // by the window's constructor, whose class it remembers.
    EditorCeldasImpuestos(QWidget *ventana, QTableWidget *grid, Guardar guardar, Reportar reportar);

    QComboBox *tipoImpuesto() const { return m_tipoImpuesto; }
    QComboBox *impuesto() const { return m_impuesto; }
    QComboBox *tipoFactor() const { return m_tipoFactor; }
    QComboBox *tasaOCuota() const { return m_tasaOCuota; }

    // Opens the box of the grid's current cell: a blank (a double click)
    // starts from the cell's text, a printable key from that key.
    void EditarCeldaImpuesto(int tecla = ' ');

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool LlenarFactores(const QString &tipo);
    void LlenarTasasImpuesto(bool desdeFactor);
    void txtTipoImpuesto_LostFocus();
    void txtImpuesto_LostFocus();
    void txtTipoFactor_LostFocus();
    void txtTasaOCuota_Aplicar();
    void SalirDeGridImpuestos();

    QWidget *m_ventana;
    QTableWidget *m_grid;
    Guardar m_guardar;
    Reportar m_reportar;
    QComboBox *m_tipoImpuesto;
    QComboBox *m_impuesto;
    QComboBox *m_tipoFactor;
    QComboBox *m_tasaOCuota;
    // The window's class while it lives; its base class once it is being
    // destroyed.
    const QMetaObject *m_dueno = nullptr;
    // The row the open box writes (from 1).
    int m_renglon = 0;
    bool m_guardando = false;
};
