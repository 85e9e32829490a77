/*
 * Configures the credit-note browser as a FrmGridDocumentos member; it adds nothing else.
 */
#include "FrmGridNotasDeCredito.h"

using namespace Qt::StringLiterals;

namespace {

// The caption is a single blank. No documentoNuevo is set, so "Nuevo" only opens
// frmNotasDeCredito. The grid is coloured after every search.
FrmGridDocumentos::Miembro Notas()
{
    FrmGridDocumentos::Miembro m;
    m.nombre = "FrmGridNotasDeCredito";
    m.caption = u" "_s;
    m.titulo = u"Módulo de Notas de Crédito"_s;
    m.busquedaPor = u"Busqueda de Notas de Credito por:"_s;
    m.columnaSeries = u"SERIENOTACREDITO"_s;
    m.columnaPermiso = u"PNOTACREDITO"_s;
    m.tabla = u"NOTASCRED"_s;
    m.tablaPorSerie = true;
    m.carpeta = &CorreoDocumento::CarpetaDocumentos;
    m.ventanaNueva = u"frmNotasDeCredito"_s;
    m.detallado = true;
    m.colorearSiempre = true;
    m.folioAcotado = true;
    return m;
}

} // namespace

FrmGridNotasDeCredito::FrmGridNotasDeCredito(QWidget *parent) : FrmGridDocumentos(Notas(), parent) {}
