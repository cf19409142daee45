/*
 * Brings the common tax module of a database up to the version the program asks for, one minor
 * version at a time. Atualiza_ZEQ reads the stored ZEQO version through TCadeiaAlteracoes, treats
 * 9.0 and 9.1 apart because they rename the module's rows, and then hands the chain the numbered
 * bodies from atualizazeq_Passos. Those bodies call the builders in ProcedimentosZEQ, the routines
 * in TabelasZEQ and the small helpers here. Order matters, since a step starts from the version
 * the one before it leads to.
 */
#include "AtualizaZEQ.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "PassosAlteracao.h"
#include "ProcedimentosZEQ.h"
#include "TabelasZEQ.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace {

using namespace ProcedimentosZEQ;

// The common tax module's rows carried the code "ZEQ" before it was
// "ZEQO".
bool atualizazeq_TemLinha(const QString &tabela, const QString &modulo)
{
    return ExisteValor(AliasPadrao, tabela, QStringLiteral("MODULO"), modulo);
}

// One flag, read from UVE_VERSOES before anything is written, decides both inserts, the one into
// UVE_MODULOS included. The guard holds back inserts alone: a row still coded ZEQ is renamed and
// set to 9.000000 in either mode. The caller wraps the call in TransacaoPasso so that the two
// tables change together.
void atualizazeq_RenomearModulos(bool comGuardas)
{
    // Without guards (step 9.0) the rows are always written; with them (9.1)
    // a ZEQO version already there is kept.
    const bool semVersaoZEQO = !atualizazeq_TemLinha(QStringLiteral("UVE_VERSOES"), QStringLiteral("ZEQO"));
    // The two tables are tested separately. If UVE_MODULOS has the ZEQ row and UVE_VERSOES has
    // neither code, the first is updated and the second gets a new row.
    if (atualizazeq_TemLinha(QStringLiteral("UVE_MODULOS"), QStringLiteral("ZEQ")))
        ExecutarPasso(QStringLiteral("UPDATE UVE_MODULOS SET MODULO = 'ZEQO', VERSAO = '9.000000' WHERE MODULO = 'ZEQ'"));
    else if (!comGuardas || semVersaoZEQO)
        ExecutarPasso(QStringLiteral("INSERT INTO UVE_MODULOS (MODULO, NOME_MODULO, VERSAO) "
                                     "VALUES ('ZEQO', 'Tributário', '9.000000')"));
    if (atualizazeq_TemLinha(QStringLiteral("UVE_VERSOES"), QStringLiteral("ZEQ")))
        ExecutarPasso(QStringLiteral("UPDATE UVE_VERSOES SET MODULO = 'ZEQO', VERSAO = '9.000000' WHERE MODULO = 'ZEQ'"));
    else if (!comGuardas || semVersaoZEQO)
        ExecutarPasso(QStringLiteral("INSERT INTO UVE_VERSOES (MODULO, VERSAO, DATA) "
                                     "VALUES ('ZEQO', '9.000000', CAST('NOW' AS TIMESTAMP))"));
}

void atualizazeq_CriarTriggersMovimentos()
{
    for (const QString &modulo : ModulosComMovimentos())
        CriarTriggerMovimentos(modulo);
}

// A column added with a value for every row already there.
void atualizazeq_CampoComValor(const QString &tabela, const QString &campo, const QString &tipo, const QString &valor)
{
    // Kept outside the TransacaoPasso that fills the column, because Firebird wants a new column
    // committed before another statement uses it.
    CreateTableField(AliasPadrao, tabela, campo, tipo);
    // valor goes in as SQL text, not as a bound value, so it may be a constant such as 1 or
    // another column such as VENCIMENTO; a text constant would need its own quotes. With no WHERE,
    // the update overwrites whatever the rows hold.
    TransacaoPasso([&] { ExecutarPasso(QStringLiteral("UPDATE %1 SET %2 = %3").arg(tabela, campo, valor)); });
}

// The same for a column whose older rows take a value only where they have
// none: a run cut after the column was added finishes the filling when it
// runs again, and a value a row already holds is kept.
void atualizazeq_CampoComValorOndeVazio(const QString &tabela, const QString &campo, const QString &tipo,
                                        const QString &valor)
{
    if (!ExisteCampo(AliasPadrao, tabela, campo))
        CreateTableField(AliasPadrao, tabela, campo, tipo);
    // Runs even when the column was already there. With valor 4, a row holding 2 keeps it and a
    // null row becomes 4.
    TransacaoPasso([&] {
        ExecutarPasso(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(tabela, campo, valor));
    });
}

void atualizazeq_ParametroDesvio()
{
    for (const QString &modulo : ModulosComMovimentos())
        NovoParametro(modulo, QStringLiteral("DESVIO"), QStringLiteral("Desvio padrão de recebimento"),
                      QStringLiteral("N"), 6, 0, QStringLiteral("0"), QStringLiteral("S"), QString(), QString(),
                      QString(), QString());
}

void atualizazeq_DiasValidade()
{
    CreateTableField(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_TIPO"), QStringLiteral("DIAS_VALIDADE"),
                     QStringLiteral("INTEGER"));
    ADE_CRYPT();
}

void atualizazeq_DiaUtilECertidao()
{
    // An existing DIAUTIL is left as it is here; step 9.32 runs the builder without this test.
    if (!ExisteProcedure(AliasPadrao, QStringLiteral("DIAUTIL")))
        DIAUTIL();
    WEB_CERTIDAO_DEB();
}

// The body of each step from 9.2 on, by its minor version.
std::map<int, std::function<void()>> atualizazeq_Passos()
{
    const auto certidao = [] { WEB_CERTIDAO_DEB(); };
    const auto conjunto = [] { ExecWEB_CERTIDAO_DEB(); };
    // The keys are minor versions, 2 to 47 without a gap. The caller takes passo - 1 as a step's
    // starting version, so a skipped number would leave the next step starting from a version that
    // no step leads to. std::map yields them in ascending order however they are written here.
    std::map<int, std::function<void()>> passos = {
        {2, certidao},
        {3, TabelasZEQ::SociosHistorico},
        {4, [] { WEB_CERTIDAO_DEB(); TabelasZEQ::TriggerSociosHistorico(); }},
        {5, [] { CreateTableField(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"),
                                  QStringLiteral("ST_RELATORIO"), QStringLiteral("DM_LOGICO")); }},
        {6, TabelasZEQ::RenumerarCorrecoes},
        {7, atualizazeq_ParametroDesvio},
        {8, TabelasZEQ::CriarClassificacaoReceita},
        {9, TabelasZEQ::AjustarClassificacaoReceita},
        {10, TabelasZEQ::ClassificacoesPadrao},
        {11, conjunto},
        {12, [] { PROC_KOLT_ENDERECOS(); }},
        {13, TabelasZEQ::ChaveClassificacaoSemAno},
        {14, [] { API_CLASSIFICACAO_RECEITA(); }},
        {15, [] {
             atualizazeq_CampoComValor(QStringLiteral("ZEQ_TRIBUTOS"), QStringLiteral("ST_TRIBUTO"),
                                       QStringLiteral("DM_LOGICO"), QStringLiteral("1"));
             // A base without ZEQ_DEFINE_CLASSIFICACAO2 gets the new column alone; the
             // classification procedure and the movement triggers are redone just where it exists.
             if (ExisteProcedure(AliasPadrao, QStringLiteral("ZEQ_DEFINE_CLASSIFICACAO2"))) {
                 ZEQ_DEFINE_CLASSIFICACAO();
                 atualizazeq_CriarTriggersMovimentos();
             }
         }},
        {16, atualizazeq_DiasValidade},
        {17, conjunto},
        {18, conjunto},
        {19, atualizazeq_DiasValidade},
        {20, [] { ADE_CRYPT(); }},
        {21, [] {
             CreateTableField(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_EMISSAO"), QStringLiteral("INFO_VERACIDADE"),
                              QStringLiteral("VARCHAR(250)"));
             ADE_CRYPT();
             ADE_DECRYPT();
         }},
        {22, [] {
             CreateTableField(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("RESPONSAVEL_GUIA"),
                              QStringLiteral("INTEGER"));
             // The column has to exist before its key. Rows already there hold null in it, which a
             // foreign key accepts, so nothing needs filling first.
             CriaForeignKey(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("RESPONSAVEL_GUIA"),
                            QStringLiteral("ZEQ_LOTE_PARCELAS_FK02"), QStringLiteral("ROJ_PESSOA"),
                            QStringLiteral("ID_PESSOA"));
         }},
        {23, [] {
             // VENCIMENTO is a column name here, not a constant: existing rows get their own due
             // date as DT_CALCULO.
             atualizazeq_CampoComValor(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("DT_CALCULO"),
                                       QStringLiteral("TIMESTAMP"), QStringLiteral("VENCIMENTO"));
         }},
        {24, [] { ADE_DECRYPT(); }},
        {25, [] { ADE_DECRYPT(); }},
        {26, [] {
             AlterTableField(AliasPadrao, QStringLiteral("ZEQ_TRIBUTOS_LEIS_M"), QStringLiteral("CAMPO_CHAVE"),
                             QStringLiteral("CHAR(2)"));
         }},
        {27, [] {
             atualizazeq_CampoComValorOndeVazio(QStringLiteral("KOLT_LISTA_BLOQUEIO"), QStringLiteral("TP_BLOQUEIO"),
                                                QStringLiteral("INTEGER DEFAULT 4"), QStringLiteral("4"));
             PROC_PESSOA_BLOQUEADA();
         }},
        {28, [] {
             atualizazeq_CampoComValorOndeVazio(QStringLiteral("UVE_DOCUMENTOS_TIPO"), QStringLiteral("REEMISSAO"),
                                                QStringLiteral("DM_LOGICO_NAO"), QStringLiteral("0"));
             ADE_CRYPT();
         }},
        {29, atualizazeq_DiaUtilECertidao},
        {30, atualizazeq_DiaUtilECertidao},
        {31, certidao},
        {32, [] { DIAUTIL(); }},
        {33, TabelasZEQ::ViewPessoaSancao},
        {34, [] { TabelasZEQ::IndicesDocumentosEmissao(); ADE_CRYPT(); }},
        {35, certidao},
        {36, [] {
             CreateTableField(AliasPadrao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("DT_BAIXA"),
                              QStringLiteral("TIMESTAMP"));
             CreateTableField(AliasPadrao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("NR_REGISTRO_BAIXA"),
                              QStringLiteral("CHAR(30)"));
         }},
        {37, TabelasZEQ::IndicesBaixaPessoa},
        {38, certidao},
        {39, certidao},
        {40, TabelasZEQ::IndicesParcelas},
        {41, certidao},
        {42, TabelasZEQ::IsencoesImunidades},
        {43, certidao},
        {44, certidao},
        {45, certidao},
        {46, certidao},
        {47, [] { PROC_DRYX_ENDERECOS(); }},
    };
    return passos;
}

} // namespace

void Atualiza_ZEQ(int Versao, int SubVersao)
{
    TCadeiaAlteracoes cadeia(QStringLiteral("ZEQO"));
    const TVersaoModulo armazenada = cadeia.Versao();

    // 9.0 only for exactly that request: the certificate set and the rows
    // renamed to ZEQO, with no history row.
    if (armazenada.Versao == 0 && armazenada.SubVersao == 0 && Versao == 9 && SubVersao == 0) {
        // This branch calls no Passo; the renaming itself writes version 9.000000.
        ExecWEB_CERTIDAO_DEB();
        TransacaoPasso([] { atualizazeq_RenomearModulos(false); });
        return;
    }
    // A request below 9.1 ends here with nothing run, including a 9.0 request on a base that
    // already has a version.
    if (Versao < 9 || SubVersao < 1)
        return;

    // 9.1 from 0.0 or from 9.0: the renaming with guards.
    const auto renomear = [] { TransacaoPasso([] { atualizazeq_RenomearModulos(true); }); };
    cadeia.Passo({0, 0}, {9, 1}, renomear);
    cadeia.Passo({9, 0}, {9, 1}, renomear);

    for (const auto &[passo, corpo] : atualizazeq_Passos()) {
        // A request for 9.4 offers the chain steps 2, 3 and 4 and stops at 5. The break relies on
        // the map's ascending order.
        if (SubVersao < passo)
            break;
        cadeia.Passo({9, passo - 1}, {9, passo}, corpo);
    }
}
