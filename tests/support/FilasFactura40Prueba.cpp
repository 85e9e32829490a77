/*
 * Reads a stored invoice's print rows through the same reader the print drivers use. It stamps a
 * document as a provider's answer would: it seals it, builds a stamp over the stored seal with
 * FabricaTimbres and stores it with ModPAC::GuardarTimbre.
 */
#include "FilasFactura40Prueba.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"

#include "core/base/ErrorBD.h"
#include "output/ConsultaImpresion.h"
#include "pac/ModTimbre.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace FilasFactura40Prueba {

bool Leer(const QString &serie, int folio, const QString &tabla, const QString &tablaLineas,
          FilasDocumento &filas)
{
    ErrorBD error;
    if (!Reporte::LeerFilasDocumento(serie, folio, tabla, tablaLineas, filas, error)) {
        qWarning() << "No se leyó el documento" << error.descripcion();
        return false;
    }
    return true;
}

bool Timbrar(const QString &serie, int folio)
{
    ErrorBD error;
    if (!FabricaCfdi::SellarDocumento(serie, folio, false, &error)) {
        qWarning() << "No se selló el documento" << error.descripcion();
        return false;
    }
    // The stamp must cover the seal just written, so the seal is read back from DATOSELECTRONICA.
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio})
            .toString();
    const QString timbre = FabricaTimbres::TimbreDeSello(sello);
    // An empty stamp means a tool failed, and GuardarTimbre is then not called.
    return !timbre.isEmpty() && ModPAC::GuardarTimbre(timbre, serie, folio);
}

} // namespace FilasFactura40Prueba
