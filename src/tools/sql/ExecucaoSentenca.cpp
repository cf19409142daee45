#include "ExecucaoSentenca.h"

#include "ConjuntoDados.h"
#include "Info.h"

TModoSQL ModoSentencaArmazenada()
{
    return Info.SysAdmin ? TModoSQL::Alteracao : TModoSQL::SomenteLeitura;
}

QHash<QString, QVariant> ParametrosDoConjunto(const TConjuntoDados &consulta)
{
    QHash<QString, QVariant> parametros;
    for (const QString &nome : TExecutorSQL::Parametros(consulta.SQL()))
        parametros.insert(nome, consulta.Parametro(nome));
    return parametros;
}

TResultadoSQL ExecutarSentencaArmazenada(const TConjuntoDados &consulta)
{
    TExecutorSQL executor(consulta.Conexao(), ModoSentencaArmazenada());
    return executor.Executar(consulta.SQL(), ParametrosDoConjunto(consulta));
}

QSqlRecord RegistroSentencaArmazenada(const TConjuntoDados &consulta)
{
    TExecutorSQL executor(consulta.Conexao(), ModoSentencaArmazenada());
    executor.DefinirLimiteLinhas(1);
    return executor.Executar(consulta.SQL(), ParametrosDoConjunto(consulta)).Registro;
}
