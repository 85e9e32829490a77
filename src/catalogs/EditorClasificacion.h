#pragma once

#include "ReglasCatalogosSimples.h"
#include "core/ui/EditorSimple.h"

#include <optional>

class CajaCatalogo;
class QLabel;
class QLineEdit;

// The editor of the catalogs that classify articles (brands, sections,
// locations): each row a number the editor gives and a description; a
// location also names its warehouse.

// What sets one classification editor apart from the others.
struct MiembroClasificacion {
    QString nombre;
    const ReglasCatalogosSimples::Clasificacion *catalogo;
    QString cajaClave;     // the key box's name
    QString etiquetaClave; // its label's name
    QString textoEtiqueta; // and caption
    int largoDescripcion;
    QString tituloAgregar;
    QString tituloModificar;
    QString repetido;   // adding a description already there
    QString insertado;  // after adding
    QString modificado; // after modifying: then the key, " Modificada Exitosamente"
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
    QLabel *lblAlmacen = nullptr;          // locations only
    CajaCatalogo *txtNombreAlmacen = nullptr; // locations only

protected:
    // agregar: the mode is adding; modificar: changing the row of clave.
    EditorClasificacion(const MiembroClasificacion &miembro, bool agregar, bool modificar, qint32 clave,
                        QWidget *parent);
    void Aceptar() override;
    // The next key into the key box; false when the read failed (reported).
    bool Maxima();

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
    bool m_borrando = false; // the form's deleting flag, shared by its catalog box
};
