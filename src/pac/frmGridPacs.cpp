/*
 * Defines the PACS browser's query, columns and size, and sends rows to the endpoint editor. Both
 * the add button and Modificar set frmPacs's static Accion and Fila before ModVentanas opens the
 * editor, because the editor copies those two values when it is built.
 */
#include "frmGridPacs.h"

#include "core/base/Controles.h"
#include "core/shell/ModVentanas.h"
#include "frmPacs.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The captions follow the SELECT's column order, so TextoActual(n) in Modificar reads the nth
// selected column: 0 ID, 1 PAC, 2 PARTIDA, 3 PRINCIPAL, and 4 to 11 the eight addresses.
RejillaBusquedaPac::Definicion DefinicionPacs()
{
    return {u"frmGridPacs"_s,
            u"Consulta Pacs"_s,
            u"SELECT ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, URLSOAPCAN, URLPOSTCAN, URLSOAPRET, "
            "URLPOSTRET, URLSOAPRETCAN, URLPOSTRETCAN, USUARIOPAC, "_s +
                MascaraPassword(u"PASSWORDPAC"_s) + u" FROM PACS"_s,
            u"ORDER BY ID ASC"_s,
            {{u"ID"_s, 700},
             {u"Pac"_s, 1000},
             {u"Partida"_s, 700},
             {u"Principal"_s, 700},
             {u"URLSoap"_s, 0},
             {u"URLPost"_s, 0},
             {u"URLSoapCan"_s, 0},
             {u"URLPostCan"_s, 0},
             {u"URLSoapRet"_s, -1},
             {u"URLPostRet"_s, -1},
             {u"URLSoapRetCan"_s, -1},
             {u"URLPostRetCan"_s, -1},
             {u"UsuarioPac"_s, -1},
             {u"PasswordPac"_s, -1}},
            {u"PAC"_s, u"USUARIOPAC"_s},
            11400,
            6000};
}

} // namespace

frmGridPacs::frmGridPacs(QWidget *parent) : RejillaBusquedaPac(DefinicionPacs(), parent)
{
    // The button's place is counted back from the same 11400 by 6000 given to the definition,
    // which puts it at 8640, 5385. A change to one must follow the other.
    cmdAgregar =
        Controles::Boton(this, "cmdAgregar", u"&Agregar"_s, RectTwips(11400 - 2760, 6000 - 615, 1215, 435));
    connect(cmdAgregar, &QPushButton::clicked, this, [] {
        frmPacs::Accion = 1;
        // Emptied so that a row left by an earlier modify does not reach the new editor.
        frmPacs::Fila = {};
        ModVentanas::AbrirNueva(u"frmPacs"_s);
    });
}

void frmGridPacs::Modificar()
{
    frmPacs::Accion = 2;
    // Columns 12 and 13, the user and password, are not passed, since the editor changes addresses
    // only.
    frmPacs::Fila = {TextoActual(0).toInt(),
                     TextoActual(1),
                     TextoActual(2).toInt(),
                     TextoActual(3).toInt(),
                     {TextoActual(4), TextoActual(5), TextoActual(6), TextoActual(7), TextoActual(8),
                      TextoActual(9), TextoActual(10), TextoActual(11)}};
    ModVentanas::AbrirNueva(u"frmPacs"_s);
}
