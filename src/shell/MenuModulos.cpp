/*
 * Maps the integer Tag of a menu entry to a row of one of two fixed tables, and builds the audit
 * text for that row. ClassificarTag splits the Tag into a destination and a row counted from 1,
 * and LinhaDaTag fetches the row through Modulos or Ferramentas, which check the range. Both
 * tables live for the whole run and are built on first use; only the tool table changes
 * afterwards, when AjustarChavesFerramentas rewrites the keys that carry the module code. For the
 * audit, CaptionDeAuditoria picks the caption and TextoAuditoriaEntrada then words the line.
 */
#include "MenuModulos.h"

#include "Excecoes.h"

#include <array>

namespace {

// Window class, access keys, audit caption; the comment is the row's Tag.
std::array<ModuloInfo, QtdModulos> menuTabelaModulos()
{
    // A row is found by its position alone, so inserting or removing one in the middle shifts the
    // Tag of the rows after it. Class names cannot serve as a key: TF_RemessaGerar stands in both
    // row 33 and row 54. Too few rows would still compile and leave empty ones at the end, while
    // too many would not compile. The double braces are needed because the array type wraps a
    // plain array; with single ones the first row would be taken for the whole content.
    return {{
    {QStringLiteral("TF_Sumario"), QStringLiteral("KOLT_GERE_SOMA;UVE_USERS_SUPER"), QStringLiteral("Sumário")},   // 1
    {QStringLiteral("TF_ProcFormulas"), QStringLiteral("KOLT_GERE_PFORM;KOLT_PESQ_PFORM"), QStringLiteral("Processar Formula")},   // 2
    {QStringLiteral("TfrmLivros"), QStringLiteral("KOLT_GERE_LIVRO;UVE_USERS_SUPER"), QStringLiteral("Dados Anuais")},   // 3
    {QStringLiteral("TF_Variaveis"), QStringLiteral("KOLT_GERE_VARIA;KOLT_PESQ_VARIA"), QStringLiteral("Variáveis do Sistema")},   // 4
    {QStringLiteral("TF_Parametros"), QStringLiteral("KOLT_GERE_PARAM;KOLT_PESQ_PARAM"), QStringLiteral("Parametros")},   // 5
    {QStringLiteral("TF_Formula_Calculo"), QStringLiteral("KOLT_GERE_FORMU;KOLT_PESQ_FORMU"), QStringLiteral("Construtor de Formulas")},   // 6
    {QStringLiteral("TF_Remessa"), QStringLiteral("KOLT_PESQ_REMES;KOLT_GERE_REMES"), QStringLiteral("Arquivo Remessa")},   // 7
    {QString(), QStringLiteral("KOLT_PESQ_CADIV;KOLT_GERE_CADIV"), QStringLiteral("Cadastro de Dívida Ativa")},   // 8
    {QStringLiteral("TF_Zeq_Plano_Contas"), QStringLiteral("KOLT_GERE_PCONT;KOLT_PESQ_PCONT"), QStringLiteral("Plano de Contas")},   // 9
    {QString(), QStringLiteral("KOLT_PESQ_CADIV;KOLT_GERE_CADIV"), QStringLiteral("Cadastro de Dívida Ativa - Apenas débito não inscritos")},   // 10
    {QStringLiteral("TF_InscDivida_porLote"), QStringLiteral("KOLT_GERE_INSLT;UVE_USERS_SUPER"), QStringLiteral("Inscrição da Dívida em Lote")},   // 11
    {QStringLiteral("TF_Gerador"), QStringLiteral("KOLT_PESQ_CARNE;KOLT_GERE_CARNE"), QStringLiteral("Gerador de Carnes")},   // 12
    {QStringLiteral("TF_Tributos"), QStringLiteral("KOLT_GERE_TRIBU;KOLT_PESQ_TRIBU"), QStringLiteral("Tributos Divida Ativa")},   // 13
    {QString(), QStringLiteral("KOLT_GERE_AJULT;UVE_USERS_SUPER"), QStringLiteral("Ajuizamento em Lote")},   // 14
    {QStringLiteral("TF_RelDevedores"), QStringLiteral("KOLT_PESQ_DEVED;UVE_USERS_SUPER"), QStringLiteral("Relatório de Devedores")},   // 15
    {QStringLiteral("TF_AcordoPorLote"), QStringLiteral("KOLT_GERE_ACOLT;UVE_USERS_SUPER"), QStringLiteral("Acordo em Lote")},   // 16
    {QStringLiteral("TF_CancelamentoEmLote"), QStringLiteral("KOLT_GERE_CAACL;UVE_USERS_SUPER"), QStringLiteral("Cancelamento em Lote")},   // 17
    {QStringLiteral("TF_CadastroDA_full"), QStringLiteral("KOLT_PESQ_CADIV;KOLT_GERE_CADIV"), QStringLiteral("Cadastro de Dívida Ativa")},   // 18
    {QStringLiteral("TF_CadastroDA_compact"), QStringLiteral("KOLT_PESQ_CADIV;KOLT_GERE_CADIV"), QStringLiteral("Cadastro de Dívida Ativa - Apenas débito não inscritos")},   // 19
    {QStringLiteral("TF_Manut_Acordos"), QStringLiteral("KOLT_GERE_MANAC;UVE_USERS_SUPER"), QStringLiteral("Manutenção de Acordos")},   // 20
    {QStringLiteral("TF_Gerador_Carnes"), QStringLiteral("KOLT_GERE_GELAY;KOLT_PESQ_GELAY"), QStringLiteral("Gerador de Relatórios")},   // 21
    {QStringLiteral("TF_Certidao"), QStringLiteral("KOLT_PESQ_CERTI;KOLT_GERE_CERTI"), QStringLiteral("Certidão de Débitos")},   // 22
    {QStringLiteral("TF_MaiorDevedor"), QStringLiteral("KOLT_PESQ_MADEV;UVE_USERS_SUPER"), QStringLiteral("Relatório dos Maiores Devedores")},   // 23
    {QString(), QStringLiteral("KOLT_GERE_EXECU;KOLT_PESQ_EXECU"), QStringLiteral("Gerar Execução Fiscal")},   // 24
    {QStringLiteral("TF_CadastroPessoas"), QStringLiteral("KOLT_PESQ_PESSO;KOLT_GERE_PESSO"), QStringLiteral("Manutenção no cadastro de Pessoas")},   // 25
    {QStringLiteral("TF_Recebimento"), QStringLiteral("KOLT_PESQ_RECEB;UVE_USERS_SUPER"), QStringLiteral("Relatório de Recebimentos")},   // 26
    {QStringLiteral("TfrmSituacaoCarnes"), QStringLiteral("KOLT_PESQ_ACORD;UVE_USERS_SUPER"), QStringLiteral("Relatório de Acordos")},   // 27
    {QStringLiteral("TF_CadTipoAcordo"), QStringLiteral("KOLT_PESQ_TACOR;KOLT_GERE_TACOR"), QStringLiteral("Cadastro de Tipo de Carnê")},   // 28
    {QStringLiteral("TF_AtualizarAcordo"), QStringLiteral("KOLT_GERE_ATUAL;KOLT_PESQ_ATUAL"), QStringLiteral("Atualizar Acordos")},   // 29
    {QStringLiteral("TF_CancelaDivida"), QStringLiteral("KOLT_GERE_CANDV;UVE_USERS_SUPER"), QStringLiteral("Cancelamento de Divida por filtro")},   // 30
    {QStringLiteral("TF_REL_01"), QStringLiteral("KOLT_PESQ_DEMAC;UVE_USERS_SUPER"), QStringLiteral("Demostrativo do Acordo")},   // 31
    {QStringLiteral("TF_Rel_02"), QStringLiteral("KOLT_PESQ_RECON;UVE_USERS_SUPER"), QString()},   // 32
    {QStringLiteral("TF_RemessaGerar"), QStringLiteral("KOLT_GERE_DMACO;UVE_USERS_SUPER"), QString()},   // 33
    {QStringLiteral("TfrmProcuradores"), QStringLiteral("KOLT_PESQ_PROCU;KOLT_GERE_PROCU"), QStringLiteral("Cadastro de Funcionários da Procuradoria")},   // 34
    {QStringLiteral("TfrmExecucao"), QStringLiteral("KOLT_GERE_EXCAO;KOLT_PESQ_EXCAO"), QStringLiteral("Execução Fiscal")},   // 35
    {QStringLiteral("TfrmArquivoForum"), QStringLiteral("KOLT_GERE_ARQFO;KOLT_PESQ_ARQFO"), QStringLiteral("Lotes de Envio ao Forum")},   // 36
    {QStringLiteral("TfrmMotivoTramitacoes"), QStringLiteral("KOLT_GERE_MOTRA;KOLT_PESQ_MOTRA"), QStringLiteral("Motivos de Tramitações")},   // 37
    {QStringLiteral("TfrmProcessosExecucao"), QStringLiteral("KOLT_GERE_PROEX;KOLT_PESQ_PROEX;KOLT_GERE_SUBPR"), QStringLiteral("Processos de Execução")},   // 38
    {QStringLiteral("TfrmLivrosModelo"), QStringLiteral("KOLT_GERE_MODLI;KOLT_PESQ_MODLI"), QStringLiteral("Modelo de Livros")},   // 39
    {QStringLiteral("TF_Relatorio_Divida"), QStringLiteral("KOLT_PESQ_DIVPA;UVE_USERS_SUPER"), QStringLiteral("Resumo de Dívida Parcelada")},   // 40
    {QStringLiteral("TfrmDividasAgrupadasPorAno"), QStringLiteral("KOLT_PESQ_DIVAJ;UVE_USERS_SUPER"), QStringLiteral("Relatório de Dívidas à Ajuizar")},   // 41
    {QStringLiteral("TfrmAssinantes"), QStringLiteral("KOLT_GERE_ASSIN;UVE_USERS_SUPER"), QStringLiteral("Configuração de Assinantes")},   // 42
    {QStringLiteral("TF_TipoCarne1"), QStringLiteral("KOLT_PESQ_TPCAR;UVE_USERS_SUPER"), QStringLiteral("Relatório de Acordo por Tipo de Carnê")},   // 43
    {QStringLiteral("TF_Aditamento"), QStringLiteral("KOLT_PESQ_ADITA;UVE_USERS_SUPER"), QStringLiteral("Relatório de Aditamento por Inscricao")},   // 44
    {QStringLiteral("TF_Macro"), QStringLiteral("KOLT_GERE_MACRO;KOLT_PESQ_MACRO"), QStringLiteral("Macros Substituição")},   // 45
    {QString(), QStringLiteral("KOLT_GERE_DESPJ;KOLT_PESQ_DESPJ"), QStringLiteral("Lançamento de Despesas Judiciais")},   // 46
    {QStringLiteral("TF_Baixas"), QStringLiteral("KOLT_PESQ_RECEB;UVE_USERS_SUPER"), QStringLiteral("Relatório de Recebimentos")},   // 47
    {QStringLiteral("TfrmReativacaoEmLote"), QStringLiteral("KOLT_GERE_ACOLT;UVE_USERS_SUPER"), QStringLiteral("Reativação em Lote")},   // 48
    {QStringLiteral("Tfrm_inscricao_livro"), QStringLiteral("KOLT_GERE_INSCL;UVE_USERS_SUPER"), QStringLiteral("Inscrição de Dívida em Livro")},   // 49
    {QStringLiteral("TfrmBuscaNossoNumero"), QStringLiteral("KOLT_PESQ_BNNUM;UVE_USERS_SUPER"), QStringLiteral("Busca pelo Nosso Número")},   // 50
    {QStringLiteral("TfrmTiposOcorrencias"), QStringLiteral("KOLT_GERE_TPOCO;UVE_USERS_SUPER"), QStringLiteral("Cadastro dos Tipos de Ocorrências e suas Ocorrências")},   // 51
    {QStringLiteral("TfrmVara"), QStringLiteral("KOLT_GERE_CVARA;KOLT_PESQ_CVARA;UVE_USERS_SUPER"), QStringLiteral("Cadastro de Varas")},   // 52
    {QStringLiteral("TfrmDevedoresSimplesNac"), QStringLiteral("UVE_USERS_SUPER"), QStringLiteral("Pesquisa de Devedores do Simples Nacional")},   // 53
    {QStringLiteral("TF_RemessaGerar"), QStringLiteral("KOLT_GERE_DMACO;UVE_USERS_SUPER"), QString()},   // 54
    {QStringLiteral("TfrmRelInscricaoDivida"), QStringLiteral("KOLT_PESQ_RELIN;UVE_USERS_SUPER"), QString()},   // 55
    {QStringLiteral("TF_Rel_Usuario"), QStringLiteral("KOLT_PESQ_RELUS;UVE_USERS_SUPER"), QString()},   // 56
    {QStringLiteral("TF_ZeqRelUsuario"), QStringLiteral("KOLT_PESQ_RRAPI;UVE_USERS_SUPER"), QString()},   // 57
    {QStringLiteral("TfrmConsultaLotesAcCancel"), QStringLiteral("KOLT_PESQ_LTACC;UVE_USERS_SUPER"), QString()},   // 58
    {QStringLiteral("TfrmCadPessoaContribuinte"), QStringLiteral("KOLT_PESQ_PESSO;KOLT_GERE_PESSO"), QString()},   // 59
    {QStringLiteral("TfrmVoltaOrigemLote"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_ATORI"), QStringLiteral("Volta para o módulo Origem em Lote")},   // 60
    {QStringLiteral("TfrmCancelaDividaLote"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_CADCA"), QStringLiteral("Cancelar Dívida em Lote")},   // 61
    {QStringLiteral("TfrmCancelaExecucaoLote"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_CANDE"), QStringLiteral("Cancelar Débitos em Lote")},   // 62
    {QStringLiteral("TfrmPeticaoLote"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERA_PETLO"), QStringLiteral("Petição em Lote")},   // 63
    {QStringLiteral("TfrmCancelaProcExecLote"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERA_CPEX"), QStringLiteral("Cancelar Processo de Execução em Lote")},   // 64
    {QStringLiteral("TfrmCancelarAcordos"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_ACOTP"), QStringLiteral("Cancelar acordos com um número específico de Parcelas Vencidas")},   // 65
    {QStringLiteral("TfrmGeraZeqNumero"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_ZEQNUM"), QStringLiteral("Geração de Sequência ZEQ Número")},   // 66
    {QStringLiteral("TfrmRelLevantamentoDebitos"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_LEVDEB"), QStringLiteral("Relatório de Levantamento de Débitos")},   // 67
    {QStringLiteral("TfrmAtualizacaoMonetariaParcelas"), QStringLiteral("KOLT_GERE_AMOPA;UVE_USERS_SUPER"), QStringLiteral("Atualização Monetária de Parcelas")},   // 68
    {QStringLiteral("TfrmUnificacaoPessoas"), QStringLiteral("KOLT_GERE_UNICON;UVE_USERS_SUPER"), QStringLiteral("Unificação de Contribuintes")},   // 69
    {QStringLiteral("TfrmRelNotificacaoDivida"), QStringLiteral("KOLT_GERE_RELNOT;UVE_USERS_SUPER"), QStringLiteral("Notificações de Dívida")},   // 70
    {QStringLiteral("TfrmGuiadeQuitacaoDivida"), QStringLiteral("KOLT_GERE_GUQTDV;UVE_USERS_SUPER"), QStringLiteral("Geração de Guia de Quitação (Dívida)")},   // 71
    {QStringLiteral("TfrmCertidoesEmitidas"), QStringLiteral("KOLT_PESQ_CEREMT;UVE_USERS_SUPER"), QStringLiteral("Consulta a Certidões Emitidas")},   // 72
    {QString(), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_FIDIAT"), QStringLiteral("Livro de Dívida Ativas")},   // 73
    {QString(), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_FIRESADIAT"), QStringLiteral("Resumo Anual de Dívida Ativa")},   // 74
    {QStringLiteral("TF_CancPorPoeriodo"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_FICANPE"), QStringLiteral("Relatório de Cancelamento por Período")},   // 75
    {QStringLiteral("TfrmPenhora"), QStringLiteral("KOLT_GERE_CADPEN"), QStringLiteral("Cadastro de Lotes de Penhora")},   // 76
    {QStringLiteral("TfrmNotificacaoDividaLote"), QStringLiteral("KOLT_GERE_NTFDIV;UVE_USERS_SUPER"), QStringLiteral("Notificações de Dívida")},   // 77
    {QStringLiteral("TfrmLayoutPeticaoCDA"), QStringLiteral("KOLT_GERE_GELAY;KOLT_PESQ_GELAY"), QStringLiteral("Layout de Petições e CDAs")},   // 78
    {QStringLiteral("TfrmAjuizamentoEletronico"), QStringLiteral("KOLT_GERE_GAQAJEL;KOLT_GERE_ENARQAE;KOLT_GERE_CSLAJEL"), QStringLiteral("Ajuizamento Eletrônico")},   // 79
    {QStringLiteral("TfrmTiposProcuradoria"), QStringLiteral("KOLT_PESQ_PROCU;KOLT_GERE_PROCU"), QStringLiteral("Tipos de Funcionários da Procuradoria")},   // 80
    {QStringLiteral("TfrmIntimacoes"), QStringLiteral("KOLT_GERE_GRINELE"), QStringLiteral("Intimação Eletrônica")},   // 81
    {QStringLiteral("TfrmPainelSituacional"), QStringLiteral("KOLT_GERE_GAQAJEL;KOLT_GERE_ENARQAE;KOLT_GERE_CSLAJEL"), QStringLiteral("Painel Situacional de Processos")},   // 82
    {QStringLiteral("TfrmConfigEnvioAjuizamento"), QStringLiteral("KOLT_GERE_CNFAJEL"), QStringLiteral("Configurações de Execução Eletrônica")},   // 83
    {QStringLiteral("TfrmListaBloqueioExecucao"), QStringLiteral("KOLT_GERE_LSTBLQE"), QStringLiteral("Lista de Bloqueio de Execução")},   // 84
    {QStringLiteral("TfrmProtesto"), QStringLiteral("KOLT_GERE_PROTESTO"), QStringLiteral("Geração de Protesto")},   // 85
    {QStringLiteral("TfrmRelExecucoesPeriodo"), QStringLiteral("KOLT_GERE_RELEXPR"), QStringLiteral("Relatório de Execuções por Período")},   // 86
    {QStringLiteral("TfrmPerfisPeticionamento"), QStringLiteral("KOLT_GERE_PERPET"), QStringLiteral("Perfis de Peticionamento")},   // 87
    {QStringLiteral("TfrmRelExtratoPagamento"), QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_LEVDEB"), QStringLiteral("Relatório de Histórico de Lançamentos")},   // 88
    {QStringLiteral("TfrmImportacaoDJO"), QStringLiteral("KOLT_GERE_IMPDJO"), QStringLiteral("Importação e Consulta de Arquivos de Depósitos Judiciais")},   // 89
    {QStringLiteral("TfrmMontagemKitPeticao"), QStringLiteral("KOLT_GERE_MNTKIT"), QStringLiteral("Impressão de documentos de processos em lote")},   // 90
    {QStringLiteral("TfrmLancamentos"), QStringLiteral("KOLT_PESQ_RECEB;UVE_USERS_SUPER"), QStringLiteral("Relatório de Lançamentos")},   // 91
    {QStringLiteral("TfrmDeliberacao247"), QStringLiteral("UVE_USERS_SUPER"), QStringLiteral("Deliberação 247/08")},   // 92
    {QStringLiteral("TfrmFiltroRelExecucoesOcorrencias"), QStringLiteral("UVE_USERS_SUPER"), QStringLiteral("Processos de Execução / Ocorrências por Período")},   // 93
    {QStringLiteral("TfrmImportacaoDJO184"), QStringLiteral("KOLT_GERE_IMPDJO"), QStringLiteral("Importação e Consulta de Arquivos de Depósitos Judiciais")},   // 94
    }};
}

// The keys of rows 4, 8, 10, 12 and 13 are set from the module code by
// AjustarChavesFerramentas.
std::array<ModuloInfo, QtdFerramentas> menuTabelaFerramentas()
{
    // The position gives the Tag here too, with 1000 added: the fourth row answers to 1004. Rows
    // with an empty key, such as 3 and 15, are not limited by rights. The KOLT keys of the rows
    // named above are only starting values, since menuFerramentas passes the table through
    // menuAjustarChaves before anyone sees it.
    return {{
    {QStringLiteral("TF_ListaTelef"), QStringLiteral("UVE_GERI_RAMAIS;UVE_PESQ_RAMAIS"), QStringLiteral("Lista Telefonica Interna")},   // 1001
    {QStringLiteral("TF_Pesquisas"), QStringLiteral("UVE_GERI_FONTES;UVE_PESQ_FONTES"), QStringLiteral("Fontes de Pesquisas")},   // 1002
    {QStringLiteral("TF_Follow_Up"), QString(), QStringLiteral("Follow-Up")},   // 1003
    {QStringLiteral("TF_Geren_Acessos"), QStringLiteral("UVE_USERS_SUPER;KOLT_USERS_SUPER"), QStringLiteral("Controle de Acessos")},   // 1004
    {QStringLiteral("TF_Auditoria"), QStringLiteral("UVE_GERIR_AUDIT;UVE_PESQU_AUDIT"), QStringLiteral("Auditoria")},   // 1005
    {QStringLiteral("TF_Procedimentos"), QStringLiteral("UVE_GERI_PROCED;UVE_PESQ_PROCED;UVE_EDIT_PROCED"), QStringLiteral("Procedimentos e Normas")},   // 1006
    {QStringLiteral("TF_Bancos"), QStringLiteral("UVE_GERI_BANCOS;UVE_PESQ_BANCOS"), QStringLiteral("Instituicoes Financeiras")},   // 1007
    {QStringLiteral("TF_Tabelas"), QStringLiteral("KOLT_GERE_TABEL;KOLT_PESQ_TABEL"), QStringLiteral("Tabelas Descritivas")},   // 1008
    {QStringLiteral("TF_Carga"), QStringLiteral("UVE_GERI_RECIBO;UVE_PESQ_RECIBO"), QStringLiteral("Recibo de Documentos")},   // 1009
    {QStringLiteral("TF_Monitor_de_Relatorios"), QStringLiteral("KOLT_MONITOR_REL;KOLT_MONITO_REL"), QStringLiteral("Monitor de Relatórios")},   // 1010
    {QStringLiteral("TF_Explorer"), QStringLiteral("UVE_QELM_EXPLO;UVE_QELM_EXPLO"), QStringLiteral("QELM Explorer")},   // 1011
    {QStringLiteral("TF_Monitor_Consultas"), QStringLiteral("UVE_USERS_SUPER;KOLT_MONI_CONSUL"), QStringLiteral("Monitor de Consultas")},   // 1012
    {QStringLiteral("TF_Gerador_Documentos"), QStringLiteral("UVE_USERS_SUPER;UVE_EDIT_TEXTO;KOLT_GERE_DOCU"), QStringLiteral("Editor de Texto")},   // 1013
    {QStringLiteral("TF_ParamUser"), QString(), QStringLiteral("Parametros de Usuário")},   // 1014
    {QStringLiteral("TF_Calculadora"), QString(), QStringLiteral("Calculadora")},   // 1015
    {QStringLiteral("TfrmGeradorEmail"), QStringLiteral("UVE_USERS_SUPER;UVE_GERE_LAYEM"), QStringLiteral("Layout de E-mail")},   // 1016
    {QStringLiteral("TfrmGeradorRelatorios"), QStringLiteral("UVE_MONITOR_REL;UVE_GERADOR_REL"), QStringLiteral("Gerador de Relatórios")},   // 1017
    {QStringLiteral("TfrmBuscaMenu"), QString(), QStringLiteral("Busca Menu")},   // 1018
    }};
}

// Hands out the one module table by reference. The callers outside reach it through Modulos, which
// returns a const row, so the table keeps its first content.
std::array<ModuloInfo, QtdModulos> &menuModulos()
{
    // Built at the first call and not at program start, so code that runs during the start of
    // other units can already use it. The table is not destroyed before the program ends, which
    // keeps references returned by Modulos valid meanwhile.
    static std::array<ModuloInfo, QtdModulos> tabela = menuTabelaModulos();
    return tabela;
}

// Replaces the whole key text of five rows and leaves the others alone. Because nothing is
// appended to the old text, it can run again with another module code and the last call wins. The
// code goes in unchanged, without a check for an empty one.
void menuAjustarChaves(std::array<ModuloInfo, QtdFerramentas> &linhas, const QString &modulo)
{
    // The indexes are written as row minus 1 so that they can be compared with the row numbers in
    // the table. With the module code "ABC" this row gets "UVE_USERS_SUPER;ABC_USERS_SUPER": the
    // first key is common to all modules and only the second follows the code.
    linhas[4 - 1].ChaveAcesso = QStringLiteral("UVE_USERS_SUPER;") + modulo + QStringLiteral("_USERS_SUPER");
    // Both keys depend on the module here, so "ABC" gives "ABC_GERE_TABEL;ABC_PESQ_TABEL" and no
    // common key remains.
    linhas[8 - 1].ChaveAcesso = modulo + QStringLiteral("_GERE_TABEL;") + modulo + QStringLiteral("_PESQ_TABEL");
    linhas[10 - 1].ChaveAcesso = modulo + QStringLiteral("_MONITOR_REL;") + modulo + QStringLiteral("_MONITO_REL");
    // This text and the next one end with a semicolon, unlike the three above. A plain split at
    // ";" therefore yields an empty last part, which code reading the keys has to allow for.
    linhas[12 - 1].ChaveAcesso = QStringLiteral("UVE_USERS_SUPER;") + modulo + QStringLiteral("_MONI_CONSUL;");
    linhas[13 - 1].ChaveAcesso =
        QStringLiteral("UVE_USERS_SUPER;UVE_EDIT_TEXTO;") + modulo + QStringLiteral("_GERE_DOCU;");
}

// Hands out the one tool table, which stays writable so that AjustarChavesFerramentas can change
// its keys in place. A reference obtained earlier from Ferramentas shows the new keys after such a
// change, but a copied key text does not.
std::array<ModuloInfo, QtdFerramentas> &menuFerramentas()
{
    // The keys are set inside the initializer, which runs once. Done in the function body instead,
    // each call would put the "KOLT" keys back and undo what AjustarChavesFerramentas had set for
    // another module.
    static std::array<ModuloInfo, QtdFerramentas> tabela = [] {
        auto linhas = menuTabelaFerramentas();
        menuAjustarChaves(linhas, QStringLiteral("KOLT"));
        return linhas;
    }();
    return tabela;
}

} // namespace

// Returns a reference into the table and not a copy, so the caller must not expect a row of its
// own. Placeholder rows are returned like the others; the caller has to look at NomeClass before
// creating a window.
const ModuloInfo &Modulos(int linha)
{
    // The array's own index operator makes no check, so the range has to be tested first. Row 0
    // would otherwise read the element before the table.
    if (linha < 1 || linha > QtdModulos)
        throw EErroFaixa(QStringLiteral("Índice fora da faixa da tabela de módulos: %1").arg(linha));
    // Rows count from 1 and the array from 0: row 1 is element 0 and row 94 is element 93.
    return menuModulos()[linha - 1];
}

// Expects the row and not the Tag: 18 gives the last tool, while its Tag 1018 is refused.
// ClassificarTag does the subtraction for callers that hold a Tag.
const ModuloInfo &Ferramentas(int linha)
{
    // Checked before the table is touched, so a bad row throws without building the table on a
    // first call.
    if (linha < 1 || linha > QtdFerramentas)
        throw EErroFaixa(QStringLiteral("Índice fora da faixa da tabela de ferramentas: %1").arg(linha));
    return menuFerramentas()[linha - 1];
}

// Changes the shared table that every later call of Ferramentas reads. The language guards the
// building of the table against concurrent first calls but not this later writing, so it has to
// run before other threads read the tools.
void AjustarChavesFerramentas(const QString &modulo)
{
    // Reaching the table through menuFerramentas builds it first if needed, so this may be the
    // first use of the tools: the "KOLT" keys are set and then replaced at once.
    menuAjustarChaves(menuFerramentas(), modulo);
}

// Turns a Tag into a destination and a row without touching the tables. The ranges do not overlap,
// so the order of the tests does not matter; this holds as long as neither table grows beyond 1000
// rows. Numbers in the gaps, such as 95, 1019 or 2095, and negative ones end in the exception.
TTagMenu ClassificarTag(int Tag)
{
    // Zero is a valid answer and not an error, so a caller can classify the Tag of a submenu
    // header without catching anything. The row 0 returned with it must not be passed to Modulos
    // or Ferramentas.
    if (Tag == 0)
        return {TDestinoTag::Nenhum, 0};
    // The Tag is the row itself, so no offset is taken off.
    if (Tag >= 1 && Tag <= QtdModulos)
        return {TDestinoTag::Modulo, Tag};
    // The upper limit follows the table size: with 18 tools it is 1018. Tag 1004 gives row 4 of
    // the tools.
    if (Tag >= 1001 && Tag <= 1000 + QtdFerramentas)
        return {TDestinoTag::Ferramenta, Tag - 1000};
    // The limit comes from the module count because prints use the module rows. Tag 2015 gives row
    // 15, the same row that Tag 15 opens as a window.
    if (Tag >= 2001 && Tag <= 2000 + QtdModulos)
        return {TDestinoTag::Impressao, Tag - 2000};
    throw EErroFaixa(QStringLiteral("Tag fora da faixa das tabelas de menu: %1").arg(Tag));
}

// Joins the classification with the lookup. The result does not tell a print from a window, since
// both lead to the same module row; a caller that needs the difference has to ask ClassificarTag
// as well.
const ModuloInfo &LinhaDaTag(int Tag)
{
    // A Tag outside the tables already throws here, so the switch only sees the four known
    // destinations.
    const TTagMenu destino = ClassificarTag(Tag);
    // There is no default branch, which lets the compiler warn when a destination is added to the
    // enumeration and not handled here.
    switch (destino.Destino) {
    case TDestinoTag::Modulo:
    case TDestinoTag::Impressao:
        return Modulos(destino.Linha);
    case TDestinoTag::Ferramenta:
        return Ferramentas(destino.Linha);
    // Tag 0 was classified without error but selects no row, so it leaves the switch and reaches
    // the exception below.
    case TDestinoTag::Nenhum:
        break;
    }
    throw EErroFaixa(QStringLiteral("Tag fora da faixa das tabelas de menu: %1").arg(Tag));
}

// Chooses the caption that is then given to TextoAuditoriaEntrada. The flag matters only for rows
// without a caption of their own, such as row 32: opened from the menu they take the entry's
// caption, and opened in another way they give an empty text, which means no audit line.
QString CaptionDeAuditoria(const ModuloInfo &linha, const QString &captionEntrada, bool ehEntradaDeMenu)
{
    if (!linha.AuditStr.isEmpty())
        return linha.AuditStr;
    // Works on a copy because remove changes the string it is called on. The mark of the access
    // key goes out, so "&Livros" is logged as "Livros".
    if (ehEntradaDeMenu)
        return QString(captionEntrada).remove(QLatin1Char('&'));
    return QString();
}

// Needs the same row that was given to CaptionDeAuditoria, because the wording depends on whether
// the row has its own caption and not on where the text in caption came from. An empty caption
// gives an empty text, so the two calls can be chained without a test between them.
QString TextoAuditoriaEntrada(const ModuloInfo &linha, const QString &caption)
{
    if (caption.isEmpty())
        return QString();
    const QString formulario = QStringLiteral("Formulário: ") + caption;
    // Row 5 gives "Formulário: Parametros || Entrada no Formulário Parametros". Row 32 has no
    // caption, so with the entry caption "Resumo" it gives "Formulário: Resumo || Entrada no menu
    // [Resumo]."
    const QString texto = linha.AuditStr.isEmpty()
        ? formulario + QStringLiteral(" || Entrada no menu [") + caption + QStringLiteral("].")
        : formulario + QStringLiteral(" || Entrada no Formulário ") + caption;
    // The caption appears twice, so the limit is reached early: the first wording has 12 + 26
    // fixed characters, which leaves room for a caption of 108, and one of 109 makes 256 and loses
    // its last character. The cut counts UTF-16 units and not bytes, so accented letters can make
    // the encoded text longer than 255 bytes.
    return texto.left(255);
}
