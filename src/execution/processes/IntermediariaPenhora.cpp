/*
 * Finds out whether and with which profile intermediate petitions are offered, and makes one for
 * each electronic process of a list. The parameter's profile text goes through
 * PerfilPadraoIntermediaria against the list from PerfisIntermediaria, and the resulting id goes
 * to GerarIntermediaria, which makes nothing for 0 or -1.
 */
#include "IntermediariaPenhora.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Parametros.h"
#include "ValoresParametro.h"

#include <QScopeGuard>

TParametroIntermediaria ParametroIntermediaria()
{
    const QStringList partes =
        ParametroValor(QStringLiteral("PERPTPEN"), QStringLiteral("KOLT"), QStringLiteral("N|-1")).toString().split(QLatin1Char('|'));
    TParametroIntermediaria p;
    // A logical item: "True" as the parameter window writes it, "S" as well.
    p.Habilitada = SubValorMarcado(partes.value(0));
    // value() gives an empty text when the parameter has no second part, which later counts as no
    // profile. "S|12" gives an enabled parameter with profile "12".
    p.Perfil = partes.value(1).trimmed();
    return p;
}

QList<TPerfilIntermediaria> PerfisIntermediaria()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PERFIL, P.DS_PERFIL from KOLT_PETICIONA_PERFIS P "
                                     "where (P.TP_PERFIL = 1) and (P.ID_PERFIL > 0) and exists (select 1 from "
                                     "KOLT_EVENTOS_PERFIS E where (E.ID_PERFIL = P.ID_PERFIL) and (E.ID_EVENTO_TIPO = 11)) "
                                     "order by P.ID_PERFIL"));
    consulta.Executar();
    QList<TPerfilIntermediaria> perfis;
    while (consulta.Proximo())
        perfis.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return perfis;
}

int PerfilPadraoIntermediaria(const QString &perfil, const QList<TPerfilIntermediaria> &perfis)
{
    if (perfil.trimmed().isEmpty())
        return 0;
    bool numero = false;
    const int id = perfil.trimmed().toInt(&numero);
    // With profiles 3 and 7, "7" gives 7, while "5", "abc" and the default "-1" all give -1, since
    // the listed ids are above 0.
    if (numero)
        for (const TPerfilIntermediaria &p : perfis)
            if (p.Id == id)
                return id;
    return -1;
}

int GerarIntermediaria(const QList<TProcessoPenhora> &processos, int perfil, int idIntimacao,
                       IControleProgresso *progresso)
{
    if (perfil <= 0 || !TFabrica<IPeticaoIntermediaria>::Registrada())
        return 0;
    // The electronic processes are picked out first, so that the bar's total and the number
    // returned count only those that get a petition.
    QList<TProcessoPenhora> eletronicos;
    for (const TProcessoPenhora &p : processos)
        if (p.Eletronico == 1)
            eletronicos.append(p);
    if (eletronicos.isEmpty())
        return 0;
    const auto peticoes = TFabrica<IPeticaoIntermediaria>::Criar();
    if (progresso)
        progresso->InitProgress(int(eletronicos.size()), QStringLiteral("Gerando peticionamento automático. Execução"), false);
    // The bar goes whether the petitions were all made or one failed.
    const auto fim = qScopeGuard([progresso] {
        if (progresso)
            progresso->EndProgress();
    });
    for (const TProcessoPenhora &p : std::as_const(eletronicos)) {
        peticoes->Executar(perfil, p.IdExecucao, p.IdProcurador, p.ProcessoCnj, idIntimacao);
        if (progresso)
            progresso->UpdateProgress();
    }
    return int(eletronicos.size());
}
