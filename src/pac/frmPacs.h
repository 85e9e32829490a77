#pragma once

#include "core/ui/EditorSimple.h"

#include <QString>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

// One PACS row as the endpoint editor receives it from its grid.
struct FilaPac {
    qint32 id = 0;
    QString pac;
    qint32 partida = 0;
    qint32 principal = 0;
    // Stamping, cancellation, retention and retention cancellation, each
    // SOAP action then POST address.
    std::array<QString, 8> direcciones = {};
};

// The editor of one PAC's endpoints. Adding takes the next identifier, also
// as line and priority; modifying changes the eight addresses only. The
// stamping and cancellation pairs are required.
class frmPacs : public EditorSimple {
    Q_OBJECT
public:
    // Set by the grid before it opens the editor, copied when it is made.
    static inline qint16 Accion = 0; // 1 add, 2 modify
    static inline FilaPac Fila;

    explicit frmPacs(QWidget *parent = nullptr);

    QLabel *Label1;
    QSpinBox *TDBNID;
    QSpinBox *TDBNPartida;
    QSpinBox *TDBNPrincipal;
    QComboBox *cmbPac;
    QGroupBox *fraTimbrado;
    QLineEdit *txtURLSoap;
    QLineEdit *txtUrlPost;
    QLineEdit *txtUrlSoapCancelacion;
    QLineEdit *txtUrlPostCancelacion;
    QGroupBox *fraRetenciones;
    QLineEdit *txtUrlSoapRet;
    QLineEdit *txtUrlPostRet;
    QLineEdit *txtUrlSoapRetCancelacion;
    QLineEdit *txtUrlPostRetCancelacion;

    // The identifier a new row takes: one past the largest, 1 in an empty
    // table. Read inside the add's transaction, which holds other writers
    // of PACS back until the row is in.
    static std::optional<qint32> TraeIDMaximo(ErrorBD *error);

protected:
    void Aceptar() override;

private:
    bool Form_Load();
    bool Requeridos();
    std::array<QString, 8> Direcciones() const;
    bool Agregar(ErrorBD *error);
    bool Modificar(ErrorBD *error, bool *encontrado);

    const qint16 m_accion;
    const FilaPac m_fila;
};
