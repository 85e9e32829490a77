#pragma once

#include "RejillaBusquedaPac.h"

// The PAC accounts browser: lists and searches USUARIOSPACS; changing an
// account's password and contract is the account editor's.
class frmGridUsuariosPac : public RejillaBusquedaPac {
    Q_OBJECT
public:
    explicit frmGridUsuariosPac(QWidget *parent = nullptr);

    void ActualizaGridUsuariosPacs() { ListarTodo(); }

protected:
    void Modificar() override;
};
