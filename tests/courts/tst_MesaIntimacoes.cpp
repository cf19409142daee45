#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "MesaIntimacoes.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "Sessoes.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "dmIntimacao.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

// The subpoena desk without its window: who sees which attorney, the
// automatic attribution, the synchronisation against the São Paulo court's
// double, and the deadline of a subpoena.

namespace {

void mesaTeste_Parametro(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(Info.Modulo, codigo, valor))
        NovoParametro(Info.Modulo, codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
}

// An active attorney linked to the user, with his process digits.
void mesaTeste_Procurador(int id, const QString &nome, int usuario, bool adm, const QList<int> &faixas = {})
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, ADM_INTIMACAO, "
                               "ADM_PET_EXCLUSAO) values (:ID, :NOME, 'S', :U, :ADM, 0)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("NOME"), nome},
                 {QStringLiteral("U"), usuario},
                 {QStringLiteral("ADM"), adm ? 1 : 0}});
    for (int faixa : faixas)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (:F, :ID)"),
                    {{QStringLiteral("F"), faixa}, {QStringLiteral("ID"), id}});
}

QVariant mesaTeste_Valor(const QString &sql, int id)
{
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}});
}

int mesaTeste_ProcuradorDe(int ato)
{
    return mesaTeste_Valor(QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)
        .toInt();
}

} // namespace

class MesaIntimacoes : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 12;
        RegistrarProcuradorLogado();
        for (int usuario : {11, 12, 13, 99})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                       "values (:U, :NOME, :NOME, 'N')"),
                        {{QStringLiteral("U"), usuario}, {QStringLiteral("NOME"), QStringLiteral("USUARIO%1").arg(usuario)}});
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        FCliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
        FCliente->setPrazoRespostaSegundos(2);
        ASSERT_TRUE(FCliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
        FTribunal.Ciencia = QByteArrayLiteral("%PDF-1.4 ciência do ato");
        mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("N"));
        mesaTeste_Parametro(QStringLiteral("MDCFVIIT"), QStringLiteral("0"));
        GravarConfiguracao(35, QStringLiteral("1"));
        mesaTeste_Procurador(1, QStringLiteral("Dra. Ana"), 11, false, {3});
        mesaTeste_Procurador(2, QStringLiteral("Dr. Bruno"), 12, false, {1, 7});
        mesaTeste_Procurador(3, QStringLiteral("Dra. Carla"), 13, false);
    }
    void TearDown() override
    {
        FCliente.reset();
        FAmbiente.reset();
        Sessoes().close();
        TFabrica<IProcuradorLogado>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    void Listar(const QList<int> &atos)
    {
        FTribunal.Intimacoes.clear();
        for (int ato : atos)
            FTribunal.Intimacoes.append(TTribunalSPTeste::TAto::Numero(ato));
    }

    TTribunalSPTeste FTribunal;
    std::unique_ptr<TTJSPWebService> FCliente;

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// Mode 0 shows everyone, mode 1 "Sem Procurador" and the user's own row,
// mode 2 the user's own row; a user who is no attorney sees nothing in mode
// 2 and cannot synchronise. An administrator sees everyone in any mode.
TEST_P(MesaIntimacoes, VisibilidadeDosProcuradores)
{
    struct TCaso
    {
        const char *modo;
        int usuario;
        QList<int> esperados;
        bool sincroniza;
    };
    const TCaso casos[] = {
        {"0", 12, {0, 1, 2, 3}, true},
        {"1", 12, {0, 2}, false},
        {"2", 12, {2}, false},
        {"2", 99, {}, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.modo) + " " + std::to_string(caso.usuario));
        mesaTeste_Parametro(QStringLiteral("MDCFVIIT"), QString::fromLatin1(caso.modo));
        Info.Codigo_Usuario = caso.usuario;
        TMesaIntimacoes mesa;
        QList<int> ids;
        for (const TProcuradorIntimacao &procurador : mesa.ListaVisivel())
            ids.append(procurador.Id);
        EXPECT_EQ(ids, caso.esperados);
        EXPECT_EQ(mesa.PodeSincronizar(), caso.sincroniza);
    }
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PROCURADORES set ADM_INTIMACAO = 1 where ID_PROCURADOR = 2"), {});
    Info.Codigo_Usuario = 12;
    TMesaIntimacoes adm;
    EXPECT_EQ(adm.ListaVisivel().size(), 4);
    EXPECT_TRUE(adm.PodeSincronizar());
}

// The closing message counts the list received and the auto-confirmed
// acts; the counters of the attorney list follow.
TEST_P(MesaIntimacoes, SincronizacaoEMensagemFinal)
{
    GravarConfiguracao(35, QStringLiteral("0"));
    Listar({1, 2});
    FTribunal.AutoConfirmadas.append(TTribunalSPTeste::TAto::Numero(5));
    TMesaIntimacoes mesa;
    const TResultadoSincronizacao resultado = mesa.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_EQ(resultado.Mensagem(), QStringLiteral("Sincronização encerrada.\r\n\r\n"
                                                   "Intimações aguardando ciência sicronizadas: 2.\r\n"
                                                   "Intimações autoconfirmadas sincronizadas: 1."));
    EXPECT_TRUE(resultado.Erros.isEmpty());
    EXPECT_EQ(FTribunal.LeiturasConfirmadas, QList<int>{5});
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 5)
                  .toInt(),
              TdmIntimacao::stAutoconfirmada);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 5"),
                              5)
                  .toInt(),
              1);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 < :ID"), 1).toInt(), 3);
    EXPECT_EQ(mesa.Procurador(0)->Contador(), QStringLiteral("2"));

    Listar({});
    TMesaIntimacoes vazia;
    EXPECT_EQ(vazia.Sincronizar(*FCliente, nullptr, nullptr).Mensagem(),
              QStringLiteral("Sincronização encerrada.\r\n\r\n"
                             "Não foram encontradas intimações aguardando ciência.\r\n"
                             "Não foram encontradas intimações autoconfirmadas."));
}

// An auto-confirmed act whose acknowledgment cannot be saved is stored,
// counted and listed with its reason; the loop goes on.
TEST_P(MesaIntimacoes, AutoconfirmadaSemCienciaListada)
{
    Listar({});
    TTribunalSPTeste::TAto longa = TTribunalSPTeste::TAto::Numero(6);
    longa.deMovimentacao = QString(300, QLatin1Char('m'));
    FTribunal.AutoConfirmadas = {longa, TTribunalSPTeste::TAto::Numero(8)};
    TMesaIntimacoes mesa;
    const TResultadoSincronizacao resultado = mesa.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_EQ(resultado.Autoconfirmadas, 2);
    EXPECT_FALSE(resultado.Erro);
    ASSERT_EQ(resultado.Erros.size(), 1);
    EXPECT_EQ(resultado.Erros.at(0).Id, 6);
    EXPECT_TRUE(resultado.Erros.at(0).Motivo.startsWith(QStringLiteral("Erro:")));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 6)
                  .toInt(),
              TdmIntimacao::stAguardandoCiencia);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 8)
                  .toInt(),
              TdmIntimacao::stAutoconfirmada);
    EXPECT_EQ(FTribunal.LeiturasConfirmadas, (QList<int>{6, 8}));
}

// Rotation over three attorneys: 1, 2, 3, 1, 2, going on at the next
// synchronisation of the same desk; subpoenas stored before are not
// attributed again. With SINCITPO "S" nothing is attributed.
TEST_P(MesaIntimacoes, AtribuicaoPorRodizio)
{
    Listar({1, 2, 3, 4, 5});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    QList<int> procuradores;
    for (int ato = 1; ato <= 5; ++ato)
        procuradores.append(mesaTeste_ProcuradorDe(ato));
    EXPECT_EQ(procuradores, (QList<int>{1, 2, 3, 1, 2}));

    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 3 where ID_INTIMACAO = 1"), {});
    Listar({1, 6, 7});
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_EQ(mesaTeste_ProcuradorDe(1), 3);
    EXPECT_EQ(mesaTeste_ProcuradorDe(6), 3);
    EXPECT_EQ(mesaTeste_ProcuradorDe(7), 1);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 1"),
                              1)
                  .toInt(),
              1);

    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({9});
    TMesaIntimacoes seguindo;
    seguindo.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_TRUE(ValorNulo(
        mesaTeste_Valor(QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 9)));
}

// By range: the seventh digit of the process number finds the first
// attorney whose digits hold it.
TEST_P(MesaIntimacoes, AtribuicaoPorFaixa)
{
    GravarConfiguracao(35, QStringLiteral("2"));
    TMesaIntimacoes mesa;
    int id = 0;
    QString nome;
    EXPECT_TRUE(mesa.ObterProcuradorFila(QStringLiteral("1500007-12.2023.8.26.0100"), id, nome));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(nome, QStringLiteral("Dr. Bruno"));
    EXPECT_TRUE(mesa.ObterProcuradorFila(QStringLiteral("1500003-12.2023.8.26.0100"), id, nome));
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(mesa.ObterProcuradorFila(QStringLiteral("1500005-12.2023.8.26.0100"), id, nome));
    EXPECT_FALSE(mesa.ObterProcuradorFila(QStringLiteral("15000"), id, nome));
}

// An act whose storing fails half way leaves nothing of itself; the acts
// before it stay and the run ends with the error.
TEST_P(MesaIntimacoes, FalhaNoMeioDesfazAIntimacao)
{
    Banco().Executar(QStringLiteral("alter table KOLT_INTIMACAO_HISTORICO add constraint KOLT_TESTE_FALHA "
                                    "check (ID_INTIMACAO <> 3 or ST_HISTORICO <> 1)"));
    Listar({1, 2, 3, 4});
    TMesaIntimacoes mesa;
    EXPECT_THROW(mesa.Sincronizar(*FCliente, nullptr, nullptr), EKoltErro);
    EXPECT_FALSE(mesa.Sincronizando());
    EXPECT_EQ(mesaTeste_ProcuradorDe(1), 1);
    EXPECT_EQ(mesaTeste_ProcuradorDe(2), 2);
    for (int ato : {3, 4}) {
        EXPECT_TRUE(ValorNulo(
            mesaTeste_Valor(QStringLiteral("select ID_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)));
        EXPECT_EQ(mesaTeste_Valor(
                      QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO where ID_INTIMACAO = :ID"), ato)
                      .toInt(),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, MesaIntimacoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The deadline of a subpoena on a given day.
TEST(PrazoIntimacao, ClassesDePrazo)
{
    const QDate hoje(2024, 5, 20);
    struct TCaso
    {
        const char *nome;
        int status;
        QDate disponibilizacao;
        QDate intimacao;
        int dias;
        QVariant resposta;
        std::optional<int> restantes;
        int classe;
        const char *texto;
    };
    const TCaso casos[] = {
        {"aguardando 7 dias", 0, hoje.addDays(-7), {}, 0, {}, 3, cpVencendo, "Vencendo"},
        {"aguardando 11 dias", 0, hoje.addDays(-11), {}, 0, {}, -1, cpVencida, "Vencida"},
        {"ciente hoje", 1, hoje.addDays(-30), hoje, 15, {}, 15, cpNoPrazo, "No Prazo"},
        {"respondida", 1, hoje.addDays(-30), hoje, 15, 1, 0, cpRespondida, "Respondida"},
        {"resposta em aberto", 3, hoje.addDays(-30), hoje.addDays(-20), 15, 0, -5, cpVencida, "Vencida"},
        {"arquivada", 2, hoje.addDays(-30), hoje, 15, {}, 0, cpRespondida, "Arquivada"},
        {"ciente sem data", 1, hoje, {}, 15, {}, std::nullopt, cpVencida, "Vencida"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TPrazoIntimacao prazo =
            CalcularPrazo(caso.status, caso.disponibilizacao, caso.intimacao, caso.dias, caso.resposta, hoje);
        EXPECT_EQ(prazo.DiasRestantes, caso.restantes);
        EXPECT_EQ(prazo.Classe, caso.classe);
        EXPECT_EQ(TextoStatusIntimacao(caso.status, prazo.Classe), QString::fromUtf8(caso.texto));
    }
    EXPECT_FALSE(CalcularPrazo(2, hoje, hoje, 15, {}, hoje).Vencimento.isValid());
}

// The attribution cells are green from the day after to five days after.
TEST(PrazoIntimacao, AtribuicaoRecente)
{
    const QDateTime atribuicao(QDate(2024, 5, 10), QTime(14, 30));
    EXPECT_FALSE(AtribuicaoRecente(atribuicao, QDate(2024, 5, 10)));
    for (int dia = 11; dia <= 15; ++dia)
        EXPECT_TRUE(AtribuicaoRecente(atribuicao, QDate(2024, 5, dia))) << dia;
    EXPECT_FALSE(AtribuicaoRecente(atribuicao, QDate(2024, 5, 16)));
    EXPECT_FALSE(AtribuicaoRecente(QDateTime(), QDate(2024, 5, 11)));
}
