#pragma once

#include "EditorSimple.h"
#include "catalogs/RejillaCatalogo.h"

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

// Lists the concepts with their type's name. The twelve the system numbers
// its own documents with are listed but can be neither changed nor deleted.
class frmGridConceptos : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridConceptos(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    void Eliminar() override;

private:
    // Opens the editor on the current row unless it is a reserved concept.
    void Abrir(qint16 accion, const QString &verbo);
};
