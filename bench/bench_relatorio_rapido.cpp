// The user reports over the whole debt register: the simple quick report's
// statement (a plain field, a described code, two execution fields) and the
// advanced report's (two register fields, the carnê and its status text),
// each opened as the report windows open it, rows on demand, beside the
// bare engine reading the same statement with a prepared query: the first
// page, and a full pass over every row. 100,000 debts on embedded Firebird
// and 1,000,000 on PostgreSQL unless KOLT_BENCH_DIVIDAS says otherwise.
//   cmake --build build/bench --target kolt_bench_relatorio_rapido
//   build/bench/bench/kolt_bench_relatorio_rapido [--filtro=TEXTO] [--verbose]

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "LeituraNuaBench.h"
#include "Info.h"
#include "SQLRelatorioAvancado.h"
#include "SQLRelatorioUsuario.h"

#include <QCoreApplication>

namespace {

constexpr int brr_Pagina = 100;
constexpr quint32 brr_Semente = 1;

TCampoDicionario brr_Campo(const QString &nome, int tipoDado = 0)
{
    TCampoDicionario campo;
    campo.Nome = nome;
    campo.Descricao = nome;
    campo.TipoCampo = QStringLiteral("C");
    campo.TipoDado = tipoDado;
    campo.AssociaTabela = tipoDado == 1 ? 12 : 0;
    campo.DadosRelativos = tipoDado != 0;
    campo.Selecionar = true;
    return campo;
}

QString brr_SQLUsuario()
{
    QList<TCampoDicionario> campos = {brr_Campo(QStringLiteral("D001")), brr_Campo(QStringLiteral("D016"), 1)};
    for (TCampoDicionario campo : CamposExecucaoUsuario()) {
        campo.Selecionar = campo.Nome == QLatin1String("SEQUENCIA") || campo.Nome == QLatin1String("DESCSTATUSPREXEC");
        campos.append(campo);
    }
    return MontarRelatorioUsuario(campos, TOpcoesRelatorioUsuario(), AliasPadrao).SQL;
}

QString brr_SQLAvancado()
{
    TEscolhaRelatorioAvancado escolha;
    escolha.Cadastro = {brr_Campo(QStringLiteral("D000")), brr_Campo(QStringLiteral("D019"))};
    escolha.Carnes = CriarCamposCarne();
    for (TCampoRelatorio &campo : escolha.Carnes)
        campo.Selecionar = campo.Campo == QLatin1String("REFERENCIAL") || campo.Campo == QLatin1String("DESCSTATUSCARNE");
    return MontarRelatorioAvancado(escolha, TDialeto::DaConexao(AliasPadrao)).SQL;
}

// The program: the report opened with rows on demand; the first page, or
// every row read.
TLadoBench brr_Programa(QString (*sql)(), bool todas)
{
    return [sql, todas] {
        const QString texto = sql();
        return std::function<void()>([texto, todas] {
            TConjuntoDados dados;
            AbrirRelatorio(dados, AliasPadrao, texto, brr_Pagina);
            if (todas)
                dados.LerTodas();
            if (dados.Vazio())
                throw EKoltErro(QStringLiteral("relatório vazio"));
        });
    };
}

// The bare engine: the same statement prepared and read, its first page
// (the dialect's row limit) or every row, each value taken.
TLadoBench brr_Nua(QString (*sql)(), bool todas)
{
    return [sql, todas] {
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        const QString texto =
            PadronizaSQLFirebirdPostgres(sql() + (todas ? QString() : u'\n' + dialeto.LimitaLinhas(brr_Pagina)), dialeto);
        return LeituraNuaCompleta(texto);
    };
}

// The descriptive table the simple report describes the filing state by.
void brr_Preparar()
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID = 12"), {});
    for (const auto &[chave, descricao] : {std::pair{"N", "Não Ajuizado"}, std::pair{"P", "Em Ajuizamento"},
                                           std::pair{"S", "Em Execução"}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (12, :C, :D, 'S')"),
                    {{QStringLiteral("C"), QString::fromLatin1(chave)}, {QStringLiteral("D"), QString::fromUtf8(descricao)}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;

    const int dividas = DividasBench(100000);
    const TOpcoesGerador opcoes{dividas, brr_Semente, false};
    const TOpcoesGerador opcoesPostgres{qEnvironmentVariableIsSet("KOLT_BENCH_DIVIDAS") ? dividas : 1000000, brr_Semente,
                                        false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_relatorio_rapido"), opcoesPostgres);
    return CompararCasosBench(argc, argv, banco,
                              {{"usuario_primeira_pagina", brr_Programa(brr_SQLUsuario, false), brr_Nua(brr_SQLUsuario, false)},
                               {"usuario_todas_as_linhas", brr_Programa(brr_SQLUsuario, true), brr_Nua(brr_SQLUsuario, true)},
                               {"avancado_primeira_pagina", brr_Programa(brr_SQLAvancado, false), brr_Nua(brr_SQLAvancado, false)},
                               {"avancado_todas_as_linhas", brr_Programa(brr_SQLAvancado, true), brr_Nua(brr_SQLAvancado, true)}},
                              brr_Preparar);
}
