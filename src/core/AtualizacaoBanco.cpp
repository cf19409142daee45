#include "AtualizacaoBanco.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"

namespace {

int atualizacao_Inteiro(const QString &texto, const QString &versao)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("\"%1\" não é uma versão válida.").arg(versao));
    return numero;
}

// The stored version of a module, read with the servers' own numeric
// comparison, so that "9.000182" in UVE_MODULOS beats "9.000100" in
// UVE_VERSOES (a text comparison would not see it). Column 0 is the larger
// of the two, column 1 the version of UVE_VERSOES.
TVersaoModulo atualizacao_LerVersao(const QString &Modulo, bool BaseV)
{
    // Our Firebird connections speak dialect 3, where text takes no
    // arithmetic ("versao+0"): the cast compares the same numbers.
    static const QString comparacaoFirebird = QStringLiteral(
        "select case when cast(coalesce(a.versao,'0') as double precision) > "
        "cast('0'||coalesce(m.versao,'0') as double precision) then a.versao else m.versao end versao_max, "
        "a.versao ");
    static const QString comparacaoPostgres = QStringLiteral(
        "select case when cast(coalesce(a.versao,'0') as FLOAT)+ 0 > cast( ('0'|| coalesce(m.versao,'0')) as float)+0 "
        "then a.versao else m.versao end versao_max, a.versao ");
    static const QString origemUVE =
        QStringLiteral("from uve_versoes a left join uve_modulos m on m.modulo=a.modulo where a.modulo=:Modulo");
    // The module LUV keeps its versions in the tables of its own suite,
    // where ROJ_MODULO only names the module and ROJ_VERSAO alone holds a
    // version: there is nothing to compare it with.
    static const QString versaoLUV = QStringLiteral("select a.versao versao_max, a.versao ");
    static const QString origemLUV = QStringLiteral(
        "from roj_modulo m left join roj_versao a on m.id_modulo=a.id_modulo where m.sigla_modulo=:Modulo");

    const bool luv = Modulo.compare(QStringLiteral("LUV"), Qt::CaseInsensitive) == 0;
    const bool postgres = TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao));
    TConsulta consulta(AliasPadrao);
    if (luv)
        consulta.Preparar(versaoLUV + origemLUV);
    else
        consulta.Preparar((postgres ? comparacaoPostgres : comparacaoFirebird) + origemUVE);
    consulta.Vincular(QStringLiteral("Modulo"), Modulo);
    consulta.Executar();
    if (!consulta.Proximo())
        return {};
    return LerTextoVersao(consulta.Valor(BaseV ? 1 : 0).toString());
}

} // namespace

void AlteraDB()
{
    if (TFabrica<IAtualizadorBanco>::Registrada())
        TFabrica<IAtualizadorBanco>::Criar()->Executar();
}

QString TextoVersaoBanco(int Versao, int SubVersao)
{
    const QString major = QString::number(Versao) + QLatin1Char('.');
    return major + QString::number(SubVersao).rightJustified(8 - major.size(), QLatin1Char('0'));
}

TVersaoModulo LerTextoVersao(const QString &texto)
{
    TVersaoModulo versao;
    const int ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0) {
        versao.Versao = atualizacao_Inteiro(texto, texto);
        return versao;
    }
    versao.Versao = atualizacao_Inteiro(texto.left(ponto), texto);
    versao.SubVersao = atualizacao_Inteiro(texto.mid(ponto + 1), texto);
    return versao;
}

int NumeroVersaoBanco(const TVersaoModulo &versao)
{
    return versao.Versao * 1000 + versao.SubVersao;
}

int VersaoBanco(const QString &Modulo, int BaseV)
{
    return atualizacao_LerVersao(Modulo, BaseV != 0).Versao;
}

int SubVersaoBanco(const QString &Modulo, int BaseV)
{
    return atualizacao_LerVersao(Modulo, BaseV != 0).SubVersao;
}
