#pragma once

#include "core/ui/EditorSimple.h"

class CajaNumero;
class QComboBox;
class QLabel;
class QLineEdit;

// The movement concepts: a code of up to five characters under which stock
// movements and payments are classed and numbered, its description, its
// running folio and its type.
class frmConceptos : public EditorSimple {
    Q_OBJECT
public:
    static inline qint16 Action = 0; // 1 add, 2 modify, 3 delete
    static inline QString Clave;     // the concept to modify or delete

    explicit frmConceptos(QWidget *parent = nullptr);

    QLabel *lblConcepto;
    QLineEdit *txtconcepto;
    QLabel *lblDescripcion;
    QLineEdit *txtdescripcion;
    QLabel *lblFolio;
    CajaNumero *tdbFolio;
    QLabel *lblTipo;
    QComboBox *txtTipo;

protected:
    void Aceptar() override;

private:
    bool Form_Load();
    bool MostrarConcepto();

    const qint16 m_accion;
    const QString m_clave;
    QString m_tipoGuardado;
};
