#pragma once

// Electronic lots with their executions, debts, parties and kits, and
// documents rendered without layouts: the scene of the lot consultation,
// filing hub and batch printing tests.

#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeracaoArquivosAjuizamento.h"
#include "Info.h"
#include "PdfUmaPagina.h"
#include "Sessoes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace cenario_lotes {

// Documents rendered without layouts: one page each, named by the layout
// and the process or debt, every call noted.
class TRenderizadorLote : public IRenderizadorKit
{
public:
    // Notes in call order: layout 7 for execution 12 gives P7:12, and for debt 12 gives C7:12.
    QStringList Chamadas;
    // Layout whose petition fails to render. With -1 no petition fails as long as layouts are not
    // negative; CDA does not look at it.
    int LayoutFalho = -1;

    TDocumentoKit Peticao(int layout, int execucao) override
    {
        // Thrown before the note is added, so a refused petition leaves no entry in Chamadas.
        if (layout == LayoutFalho)
            throw EKoltErro(QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
        Chamadas << QStringLiteral("P%1:%2").arg(layout).arg(execucao);
        return {PdfUmaPagina(Chamadas.last()), 1};
    }
    TDocumentoKit CDA(int layout, int divida) override
    {
        Chamadas << QStringLiteral("C%1:%2").arg(layout).arg(divida);
        return {PdfUmaPagina(Chamadas.last()), 1};
    }
};

// Highest key plus one. On an empty table max is null, which reads as 0, so the first key is 1.
// Nothing is reserved: two calls with no insert between them return the same key.
inline int ChaveSeguinte(const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(%1) from %2").arg(coluna, tabela), {}).toInt() + 1;
}

// Each column name doubles as its parameter name: ID_LOTE and STATUS become (ID_LOTE,STATUS)
// values (:ID_LOTE,:STATUS), and the same list then binds the values. The list must hold at least
// one column.
inline void InserirLinha(const QString &tabela, const TValoresSQL &colunas)
{
    QStringList nomes;
    QStringList marcas;
    for (const auto &coluna : colunas) {
        nomes << coluna.first;
        marcas << QLatin1Char(':') + coluna.first;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                colunas);
}

// Only the document name follows the argument: debt 12 gives CDA12.pdf. The petition name and the
// amounts stay the same for every debt.
inline QByteArray XmlSP(int divida)
{
    return QStringLiteral("<MessageBody>\r\n"
                          "  <Processo Foro=\"100\" ValorCausa=\"15046\" NomePeticaoInicial=\"Peticao7.pdf\" Competencia=\"1\">\r\n"
                          "    <Classe>1116</Classe>\r\n"
                          "    <CDAs>\r\n"
                          "      <CDA Numero=\"1232020\" Data=\"2020-05-04\" Valor=\"995\" DataAtualizacao=\"2024-01-02\" "
                          "ValorAtualizado=\"1200\" NomeDocumento=\"CDA%1.pdf\">\r\n"
                          "        <TermosInscricao>\r\n"
                          "        </TermosInscricao>\r\n"
                          "      </CDA>\r\n"
                          "    </CDAs>\r\n"
                          "  </Processo>\r\n"
                          "</MessageBody>\r\n")
        .arg(divida)
        .toLatin1();
}

// A fragment, not a whole document: two elements side by side, under a prefix that is not declared
// here. The two debts add up to the value of the cause, 1234,56 + 10,44 = 1245, so change these
// amounts together.
inline QByteArray XmlRJ()
{
    return QByteArrayLiteral("<dados:dadosBasicos competencia=\"1\" classeProcessual=\"1116\" numero=\"00000000000000000000\">\n"
                             "  <assunto principal=\"true\">\n"
                             "    <codigoNacional>6017</codigoNacional>\n"
                             "  </assunto>\n"
                             "  <outroParametro nome=\"DADOS_CDA\" valor=\"1232020_2020_R$_1234,56_1,00\"/>\n"
                             "  <outroParametro nome=\"DADOS_CDA\" valor=\"4562021_2021_R$_10,44_1,00\"/>\n"
                             "  <outroParametro nome=\"BASE_LEGAL\" valor=\"Lei 1\"/>\n"
                             "  <valorCausa>1245</valorCausa>\n"
                             "</dados:dadosBasicos>\n"
                             "<dados:documento descricao=\"Peticao9.pdf\" mimetype=\"application/pdf\" nivelSigilo=\"0\">\n"
                             "  <conteudo>JVBERg==</conteudo>\n"
                             "</dados:documento>\n");
}

} // namespace cenario_lotes

// Electronic lots with their executions, debts, parties and kits.
template <class TBase>
class TCenarioLotes : public TBase
{
protected:
    void SetUp() override
    {
        TBase::SetUp();
        // Copied before the workstation is built, because its constructor changes Info.Caminho. A
        // later copy would make TearDown put back the path of a temporary folder.
        FInfo = Info;
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                   "values (5, 'ANA', 'Ana Clara', 'N')"),
                    {});
        // Must match the user row inserted above; Lote writes the same 5 as the opening user.
        Info.Codigo_Usuario = 5;
        Info.Cliente.Estado = QStringLiteral("SP");
        Info.Modulo = QStringLiteral("KOLT");
        Sessoes().open();
        Procurador = Dados.Procurador(QStringLiteral("Dr. Teste"), 5, true);
    }
    void TearDown() override
    {
        Sessoes().close();
        // Puts back Info.Caminho and lets go of the temporary folder; the next line restores the
        // other fields SetUp changed.
        FAmbiente.reset();
        Info = FInfo;
        TBase::TearDown();
    }

    int Lote(int status = 2)
    {
        const int lote = cenario_lotes::ChaveSeguinte(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"));
        cenario_lotes::InserirLinha(QStringLiteral("ZEQ_LOTE"), {{QStringLiteral("ID_LOTE"), lote},
                                                   {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                                   {QStringLiteral("STATUS"), status},
                                                   {QStringLiteral("TIPO_LOTE"), 1},
                                                   {QStringLiteral("TIPO_EXECUCAO"), QStringLiteral("2")},
                                                   {QStringLiteral("ARQUIVADO"), 0},
                                                   {QStringLiteral("USUARIO_ABERTURA"), 5},
                                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Lote %1").arg(lote)}});
        return lote;
    }
    // An execution of the lot with one debt, its debtor as a party.
    int Execucao(int lote, int status = 2, int procurador = -1)
    {
        // The number is 500 plus the next key, so it differs between executions as the highest key
        // grows: 501 on an empty table, 509 when the highest key is 8.
        const int execucao = Dados.Execucao(status, QStringLiteral("%1").arg(500 + cenario_lotes::ChaveSeguinte(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"))), 2020);
        Dados.AlterarExecucao(execucao, QStringLiteral("ID_LOTE"), lote);
        // A negative argument means the one created in SetUp; 0 is written as it is.
        Dados.AlterarExecucao(execucao, QStringLiteral("ID_PROCURADOR"), procurador < 0 ? Procurador : procurador);
        // A fixed amount, not a sum of the debts, which Divida creates with 100 each.
        Dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 100.5);
        const int pessoa = Dados.Pessoa(QStringLiteral("Devedor %1").arg(execucao));
        Divida(execucao, pessoa);
        Dados.ParteProcesso(execucao, 1, pessoa, 0);
        return execucao;
    }
    // The inscription comes from the execution, not the debt: two debts of execution 7 both get
    // INS-7, and differ by year only if the caller passes another one.
    int Divida(int execucao, int devedor, const QString &ano = QStringLiteral("2020"))
    {
        TDividaTeste divida;
        divida.Ano = ano;
        divida.Devedor = devedor;
        divida.Inscricao = QStringLiteral("INS-%1").arg(execucao);
        divida.Execucao = execucao;
        divida.Ajuizamento = QStringLiteral("S");
        return Dados.Divida(divida, 100);
    }
    // Empty xml or zip is stored as a null of binary type, so a kit with empty but present content
    // cannot be made here. The return log is filled only for stEnvio 4 and is null otherwise.
    void Kit(int lote, int execucao, int stEnvio, const QByteArray &xml = {}, const QByteArray &zip = {})
    {
        cenario_lotes::InserirLinha(QStringLiteral("KOLT_PETICIONAMENTO"),
                     {{QStringLiteral("ID_PETICIONAMENTO"), getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_G01"), 1)},
                      {QStringLiteral("ID_LOTE"), lote},
                      {QStringLiteral("ID_EXECUCAO"), execucao},
                      {QStringLiteral("ST_PETICIONAMENTO"), 0},
                      {QStringLiteral("ST_ENVIO"), stEnvio},
                      {QStringLiteral("XML_ENVIO"), xml.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(xml)},
                      {QStringLiteral("ZIP_ENVIO"), zip.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(zip)},
                      {QStringLiteral("LOG_RETORNO"), stEnvio == 4 ? QVariant(QStringLiteral("Tempo esgotado")) : QVariant()}});
    }
    // Ties a debt to a lot directly. Execucao does not add this row, so a test that needs it calls
    // this as well.
    void InscricaoNoLote(int lote, int divida)
    {
        cenario_lotes::InserirLinha(QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                     {{QStringLiteral("ID_LOTE_ITENS"), cenario_lotes::ChaveSeguinte(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_LOTE_ITENS"))},
                      {QStringLiteral("ID_LOTE"), lote},
                      {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                      {QStringLiteral("ID_DIVIDA"), divida}});
    }
    // Gives the debt that Execucao created but did not return, as long as later debts get higher
    // keys. An execution without debts gives 0.
    int PrimeiraDivida(int execucao)
    {
        return Valor(QStringLiteral("select min(D000) from KOLT_LDIVIDA where ID_EXECUCAO = :ID"), execucao).toInt();
    }
    // The statement must name its one parameter :ID.
    QVariant Valor(const QString &sql, int id)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}});
    }
    // The condition goes into the statement as text and must use :ID too, as in ID_EXECUCAO = :ID.
    int Contar(const QString &tabela, const QString &condicao, int id)
    {
        return Valor(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao), id).toInt();
    }
    // Counts over the whole audit table. A % or _ inside trecho acts as a wildcard.
    int Auditorias(const QString &trecho)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :T"),
                             {{QStringLiteral("T"), QLatin1Char('%') + trecho + QLatin1Char('%')}})
            .toInt();
    }
    // The caller picks the id, unlike in Lote, so a test can use the same number for LayoutFalho
    // or expect it in Chamadas.
    void Layout(int id, int tipo, const QString &nome, int ativo = 1)
    {
        cenario_lotes::InserirLinha(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), {{QStringLiteral("REFERENCIAL"), id},
                                                                    {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                                                    {QStringLiteral("TIPO"), tipo},
                                                                    {QStringLiteral("DESCRICAO"), nome},
                                                                    {QStringLiteral("ST_RELATORIO"), ativo}});
    }

    TDadosTeste Dados{AliasPadrao};
    int Procurador = 0;

private:
    TInfo FInfo;
    // Held by pointer so that it lives from SetUp to TearDown, not as long as the fixture object.
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

