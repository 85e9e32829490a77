#include "Mod_Consulta_Catalogos_33.h"

#include "core/db/Consulta.h"

#include <QComboBox>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Mod_Consulta_Catalogos_33 {

namespace {

// The statement is read to its end before the combo changes: a combo's
// change handlers may run statements of their own.
bool Llenar(QComboBox *combo, const QString &sql, ErrorBD *error)
{
    Anotar(error, {});
    Consulta q(sql);
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    QStringList elementos;
    while (q.Siguiente())
        elementos << q.Valor(0).toString() + u" - "_s + q.Valor(1).toString();
    const int indice = combo->currentIndex();
    const QString texto = combo->currentText();
    combo->addItems(elementos);
    combo->setCurrentIndex(indice);
    if (combo->isEditable())
        combo->setEditText(texto);
    return true;
}

} // namespace

bool LlenarComboFormaPago(QComboBox *combo, ErrorBD *error)
{
    return Llenar(combo, u"SELECT C_FORMAPAGO, DESCRIPCION FROM CAT_FORMAPAGO ORDER BY C_FORMAPAGO ASC"_s, error);
}

bool LlenarComboRegimenFiscal(QComboBox *combo, ErrorBD *error)
{
    return Llenar(combo, u"SELECT C_REGIMENFISCAL, DESCRIPCION FROM CAT_REGIMENFISCAL ORDER BY C_REGIMENFISCAL ASC"_s,
                  error);
}

} // namespace Mod_Consulta_Catalogos_33
