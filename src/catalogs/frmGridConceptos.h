#pragma once

#include "core/ui/RejillaCatalogo.h"

// Lists the concepts with their type's name. The twelve the system numbers
// its own documents with are listed but can be neither changed nor deleted.
class frmGridConceptos : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridConceptos(QWidget *parent = nullptr);

    void VisualizarGridConceptos() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    void Eliminar() override;

private:
    // Opens the editor on the current row unless it is a reserved concept.
    void Abrir(qint16 accion, const QString &verbo);
};
