/*
 * Defines the PAC accounts browser's query, columns and size. It opens the account editor on the
 * chosen row after setting its static Accion and Cuenta, which the editor copies when it is built.
 */
#include "frmGridUsuariosPac.h"

#include "core/shell/ModVentanas.h"
#include "frmUsuariosPacs.h"

using namespace Qt::StringLiterals;

namespace {

RejillaBusquedaPac::Definicion DefinicionUsuarios()
{
    return {u"frmGridUsuariosPac"_s,
            u"Consulta Usuarios PAC"_s,
            u"SELECT RFC, PAC, USUARIOPAC, "_s + MascaraPassword(u"PASSWORDPAC"_s) +
                u", CONTRATO FROM USUARIOSPACS"_s,
            u"ORDER BY PAC ASC, RFC ASC"_s,
            {{u"RFC"_s, 1500},
             {u"Pac"_s, 1500},
             {u"UsuarioPac"_s, 1500},
             {u"PasswordPac"_s, 1800},
             {u"Contrato"_s, 2200}},
            {u"PAC"_s, u"USUARIOPAC"_s},
            9000,
            6000};
}

} // namespace

frmGridUsuariosPac::frmGridUsuariosPac(QWidget *parent) : RejillaBusquedaPac(DefinicionUsuarios(), parent) {}

void frmGridUsuariosPac::Modificar()
{
    // The row's RFC goes along, so the save changes this account only.
    frmUsuariosPacs::Accion = 2;
    // Column 3, the password, is left out. The editor's password box therefore starts empty, and a
    // save without a new password keeps the stored one.
    frmUsuariosPacs::Cuenta = {TextoActual(0), TextoActual(1), TextoActual(2), TextoActual(4)};
    ModVentanas::AbrirNueva(u"frmUsuariosPacs"_s);
}
