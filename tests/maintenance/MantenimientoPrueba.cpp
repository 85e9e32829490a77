#include "MantenimientoPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

bool VarsisAnterior()
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('ANTERIOR', 'AAA010101AAA')"_s);
}

void ReabrirParaLimpiar(const BaseDePrueba &base)
{
    if (!ModEstandar::ConexionAbierta())
        (void)Zorvat::AbrirConexionBD(base.servidor, base.usuario, base.password,
                                      base.motor == u"pg" ? u"master"_s : base.baseDatos);
}
