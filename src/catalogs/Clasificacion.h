#pragma once

#include "EditorSimple.h"
#include "ReglasCatalogosSimples.h"
#include "catalogs/RejillaCatalogo.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// The editors and browsers of the three catalogs that classify articles:
// brands, sections and locations. Each row is a number the editor gives
// and a description; a location also names its warehouse.

// What sets one classification editor apart from the others.
struct MiembroClasificacion {
    QString nombre;
    const ReglasCatalogosSimples::Clasificacion *catalogo;
    QString cajaClave;      // the key box's name
    QString etiquetaClave;  // its label's name
    QString textoEtiqueta;  // and caption
    int largoDescripcion;
    QString tituloAgregar;
    QString tituloModificar;
    QString repetido;       // adding a description already there
    QString insertado;      // after adding
    QString modificado;     // after modifying: then the key, " Modificada Exitosamente"
    int anchoTwips;
    int altoTwips;
};

class EditorClasificacion : public EditorSimple {
    Q_OBJECT
public:
    QLabel *lblClave;
    QLineEdit *txtClave;
    QLabel *lblDescripcion;
    QLineEdit *txtdescripcion;
    QLabel *lblAlmacen = nullptr;           // locations only
    QComboBox *txtNombreAlmacen = nullptr;  // locations only

protected:
    // agregar: the mode is adding; modificar: changing the row of clave.
    EditorClasificacion(const MiembroClasificacion &miembro, bool agregar, bool modificar, qint32 clave,
                        QWidget *parent);
    void Aceptar() override;

private:
    bool Form_Load();
    bool LlenarListaAlmacenes();
    // Locations: the checks of the boxes; false when one refused the save.
    bool Requeridos();
    // The warehouse the box names; false when the read failed or none
    // matches (said to the user).
    bool AlmacenElegido(std::optional<qint32> *almacen);

    const MiembroClasificacion &m_miembro;
    const bool m_agregar;
    const bool m_modificar;
    qint32 m_clave;
    std::optional<qint32> m_almacenGuardado;
};

class frmMarcas : public EditorClasificacion {
    Q_OBJECT
public:
    static inline QString opcion;  // "Nuevo" or "Modificar"
    static inline qint32 Clave = 0; // the brand to modify
    explicit frmMarcas(QWidget *parent = nullptr);
};

class frmSecciones : public EditorClasificacion {
    Q_OBJECT
public:
    static inline QString opcion;
    static inline qint32 Clave = 0;
    explicit frmSecciones(QWidget *parent = nullptr);
};

class frmUbicaciones : public EditorClasificacion {
    Q_OBJECT
public:
    static inline qint16 Action = 0; // 1 add, 2 modify
    static inline qint32 Clave = 0;
    explicit frmUbicaciones(QWidget *parent = nullptr);
};

class frmGridMarcas : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridMarcas(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};

class frmGridSecciones : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridSecciones(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};

// Lists each location with its warehouse's name; a location whose warehouse
// is gone is listed too, with the name blank, so it can still be mended.
class frmGridUbicaciones : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridUbicaciones(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};
