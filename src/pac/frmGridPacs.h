#pragma once

#include "RejillaBusquedaPac.h"

// The PAC endpoints browser: lists and searches PACS; adding and changing a
// row are the endpoint editor's.
class frmGridPacs : public RejillaBusquedaPac {
    Q_OBJECT
public:
    explicit frmGridPacs(QWidget *parent = nullptr);

    QPushButton *cmdAgregar;

    void ActualizaGridPacs() { ListarTodo(); }

protected:
    void Modificar() override;
};
