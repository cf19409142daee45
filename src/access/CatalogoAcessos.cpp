/*
 * Compiles the access-key catalogues into static tables of semicolon-separated lines and takes
 * such lines apart again. A table of modules ties each module code to its block of lines;
 * PREENCHERACESSO walks it and copies the matching blocks into a new list. Callers then pass
 * single lines of that list to the three field readers, which share no state and cut one field
 * each. The rights code in ConfAcessos.cpp matches the position in a line against the user's digit
 * string, so a position written here decides which stored digit grants the key.
 */
#include "CatalogoAcessos.h"

#include "Excecoes.h"
#include "FuncoesTexto.h"

#include <span>

namespace {

// This module's functions, in catalogue order. Positions 054, 058, 059, 091
// and 093..095 are not used; KOLT_GERE_PESSO (023, 092) and KOLT_GERE_DESPE
// (107, 109) stand twice; the line of 188 stands after that of 198.
const char16_t *const catalogo_LinhasKolt[] = {
    u"KOLT_GERE_PCONT;001;Plano de Contas: Gerenciar",
    u"KOLT_PESQ_PCONT;002;Plano de Contas: Consultar",
    u"KOLT_GERE_VARIA;003;Variáveis de Sistemas: Gerenciar",
    u"KOLT_PESQ_VARIA;004;Variáveis de Sistemas: Consultar",
    u"KOLT_GERE_FORMU;005;Fórmulas de Cálculo: Gerenciar",
    u"KOLT_PESQ_FORMU;006;Fórmulas de Cálculo: Consultar",
    u"KOLT_PESQ_TABEL;007;Tabelas Descritivas: Consultar",
    u"KOLT_GERE_TABEL;008;Tabelas Descritivas: Gerenciar",
    u"KOLT_VALO_TABEL;009;Valores das Tabelas Descritivas: Gerenciar",
    u"KOLT_PESQ_CARNE;010;Gerador de Carnês: Consultar",
    u"KOLT_GERE_CARNE;011;Gerador de Carnês: Gerenciar",
    u"KOLT_PESQ_TRIBU;012;Tributos: Consultar",
    u"KOLT_GERE_TRIBU;013;Tributos: Gerenciar",
    u"KOLT_GERE_PARAM;014;Parâmetros do Sistema: Gerenciar",
    u"KOLT_PESQ_PARAM;015;Parâmetros do Sistema: Consultar",
    u"KOLT_PESQ_CADIV;016;Cadastro da Dívida: Consultar",
    u"KOLT_GERE_CADIV;017;Cadastro da Dívida: Gerenciar",
    u"KOLT_GERE_EXECU;018;Gerar Execução Fiscal: Gerenciar",
    u"KOLT_PESQ_EXECU;019;Gerar Execução Fiscal: Consultar",
    u"KOLT_PESQ_CERTI;020;Certidão: Consultar",
    u"KOLT_GERE_CERTI;021;Certidão: Gerenciar",
    u"KOLT_PESQ_PESSO;022;Cadastro de Pessoas: Consultar",
    u"KOLT_GERE_PESSO;023;Cadastro de Pessoas: Gerenciar",
    u"KOLT_PESQ_RECEB;024;Relatório de Recebimento: Consultar",
    u"KOLT_PESQ_ACORD;025;Relatório de Acordos: Consultar",
    u"KOLT_GERE_GELAY;026;Gerador de Layout: Gerenciar",
    u"KOLT_PESQ_GELAY;027;Gerador de Layout: Consultar",
    u"KOLT_GERE_SOMA;028;Sumário: Gerenciar",
    u"KOLT_PESQ_LIVRO;029;Dados Anuais: Consultar",
    u"KOLT_GERE_LIVRO;030;Dados Anuais: Gerenciar",
    u"KOLT_PESQ_REMES;031;Arquivo Remessa: Consultar",
    u"KOLT_GERE_REMES;032;Arquivo Remessa: Gerenciar",
    u"KOLT_PESQ_APENS;033;Apensamentos: Consultar",
    u"KOLT_PESQ_DEVED;034;Relatório de Devedores: Consultar",
    u"KOLT_PESQ_STCAR;035;Manutenção de Carnês: Consultar",
    u"KOLT_PESQ_TACOR;036;Cadastro de Tipo de Carnê: Consultar",
    u"KOLT_GERE_TACOR;037;Cadastro de Tipo de Carnê: Gerenciar",
    u"KOLT_GERE_ETIQU;038;Relatório de Etiquetas: Gerenciar",
    u"KOLT_PESQ_ETIQU;039;Relatório de Etiquetas: Consultar",
    u"KOLT_GERE_ATUAL;040;Atualização de Acordos: Gerenciar",
    u"KOLT_PESQ_ATUAL;041;Atualização de Acordos: Consultar",
    u"KOLT_GERE_CANDV;042;Executar Cancelamento de Dívida por Filtro: Gerenciar",
    u"KOLT_GERE_DMACO;043;Arquivo Remessa Simples: Gerenciar",
    u"KOLT_GERE_INOCO;044;Ocorrências - Inclusão: Gerenciar",
    u"KOLT_GERE_ALOCO;045;Ocorrências - Manutenção: Gerenciar",
    u"KOLT_GERE_PFORM;046;Processar Fórmulas: Gerenciar",
    u"KOLT_PESQ_PFORM;047;Processar Fórmulas: Consultar",
    u"KOLT_GERE_INSLT;048;Inscrição da Dívida em Lote: Gerenciar",
    u"KOLT_GERE_AJULT;049;Ajuizamento da Dívida em Lote: Gerenciar",
    u"KOLT_GERE_ACOLT;050;Acordo em Lote: Gerenciar",
    u"KOLT_GERE_CANLT;051;Cancelamento de Dívida em Lote: Gerenciar",
    u"KOLT_GERE_MANAC;052;Manutenção de Acordos: Gerenciar",
    u"KOLT_PESQ_MADEV;053;Maiores Devedores: Consultar",
    u"KOLT_GERE_BPARC;055;Baixar Parcela de Acordo",
    u"KOLT_PESQ_PROCU;056;Procuradores: Consultar",
    u"KOLT_GERE_PROCU;057;Procuradores: Gerenciar",
    u"KOLT_GERE_MOTRA;060;Motivos de Tramitações: Gerenciar",
    u"KOLT_PESQ_MOTRA;061;Motivos de Tramitações: Consultar",
    u"KOLT_GERE_MODLI;062;Modelo de Livros: Gerenciar",
    u"KOLT_PESQ_MODLI;063;Modelo de Livros: Consultar",
    u"KOLT_GERE_EXCAO;064;Execução: Gerenciar",
    u"KOLT_PESQ_EXCAO;065;Execução: Consultar",
    u"KOLT_GERE_ARQFO;066;Lotes de Envio ao Fórum: Gerenciar",
    u"KOLT_PESQ_ARQFO;067;Lotes de Envio ao Fórum: Consultar",
    u"KOLT_GERE_PROEX;068;Processos de Execução: Gerenciar",
    u"KOLT_PESQ_PROEX;069;Processos de Execução: Consultar",
    u"KOLT_GERE_CAACO;070;Cancelamentos de Acordos: Gerenciar",
    u"KOLT_PESQ_CAACO;071;Cancelamentos de Acordos: Consultar",
    u"KOLT_GERE_ACOTP;072;Cancelamentos de Acordos com Número Específico de Parcelas Vencidas: Gerenciar",
    u"KOLT_GERE_DEDUC;073;Deduções no Cadastro de Dívida Ativa: Gerenciar",
    u"KOLT_GERE_DEBIT;074;Transferências de Débitos no Cadastro de Dívida Ativa: Gerenciar",
    u"KOLT_GERE_BADIT;075;Aditamentos no Cadastro de Dívida Ativa: Gerenciar",
    u"KOLT_GERE_BDESC;076;Descontos no Cadastro de Dívida Ativa: Gerenciar",
    u"KOLT_GERE_INSIN;077;Inscrição Individual: Gerenciar",
    u"KOLT_GERE_PXOCO;078;Ocorrências em Processos de Execução Fiscal: Gerenciar",
    u"KOLT_GERE_PXMOV;079;Movimentos em Processos de Execução Fiscal: Gerenciar",
    u"KOLT_PESQ_TPCAR;080;Relatório de Acordos por Tipo de Carnê: Consultar",
    u"KOLT_PESQ_DIVPA;081;Resumo de Dívida Parcelada: Consultar",
    u"KOLT_PESQ_DIVAJ;082;Relatório de Dívidas à Ajuizar: Consultar",
    u"KOLT_GERE_ASSIN;083;Configuração de Assinantes: Gerenciar",
    u"KOLT_PESQ_ADITA;084;Relacao de Aditamentos e Descontos: Consultar",
    u"KOLT_GERE_BDESA;085;Desativar no Cadastro de Dívida Ativa: Gerenciar",
    u"KOLT_GERE_INCST;086;Feramenta de Inconsistência de Dados: Gerenciar",
    u"KOLT_GERE_MACRO;087;Substituição de Macros: Gerenciar",
    u"KOLT_PESQ_MACRO;088;Substituição de Macros: Consultar",
    u"KOLT_GERE_DESPJ;089;Depesas Judiciais: Gerenciar",
    u"KOLT_PESQ_DESPJ;090;Depesas Judiciais: Consultar",
    u"KOLT_GERE_PESSO;092;Alteração e Inclusão de Pessoas: Gerenciar",
    u"KOLT_GERE_INSCL;096;Inscrição em Livro: Gerenciar",
    u"KOLT_GERE_SUBPR;097;Alteração do Número do Processo de Execução: Gerenciar",
    u"KOLT_GERE_CANPE;098;Cancelar Processo da Execução: Gerenciar",
    u"KOLT_GERE_SUSDE;099;Suspender Débito da Execução: Gerenciar",
    u"KOLT_GERE_SUSDL;100;Suspender Débito da Execução do Filtro: Gerenciar",
    u"KOLT_GERE_READE;101;Reativar Débito da Execução: Gerenciar",
    u"KOLT_GERE_CANDE;102;Cancelar Débito da Execução: Gerenciar",
    u"KOLT_GERE_CANDL;103;Cancelar Débito da Execução do Filtro: Gerenciar",
    u"KOLT_GERE_TRAPG;104;Tramitar Processos de Execução: Gerenciar",
    u"KOLT_GERE_AJUPE;105;Ajuizar Processos de Execução: Gerenciar",
    u"KOLT_GERE_GUQTDV;106;Guia de Quitação (Dívida): Gerenciar",
    u"KOLT_GERE_DESPE;107;Desmembrar o Processo de Execução: Gerenciar",
    u"KOLT_GERE_APEPE;108;Apensar Processo de Execução: Gerenciar",
    u"KOLT_GERE_DESPE;109;Desapensar Processo de Execução: Gerenciar",
    u"KOLT_GERE_TRADE;110;Transeferir Débito da Execução: Gerenciar",
    u"KOLT_GERE_CADCA;111;Cancelar Dívida Ativa: Gerenciar",
    u"KOLT_GERE_REDCA;112;Reativar Dívida Ativa: Gerenciar",
    u"KOLT_GERE_SUDCA;113;Suspender Dívida Ativa: Gerenciar",
    u"KOLT_GERE_TRDCA;114;Transferir Débitos da Dívida Ativa: Gerenciar",
    u"KOLT_GERE_DEPJU;115;Depósitos Judiciais: Gerenciar",
    u"KOLT_PESQ_DEPJU;116;Depósitos Judiciais: Consultar",
    u"KOLT_GERE_TPOCO;117;Tipos de Ocorrências: Gerenciar",
    u"KOLT_GERE_ALCAC;118;Alteração de Carnês Canceladas: Gerenciar",
    u"KOLT_GERE_ALEXC;119;Alteração de Acordos Canceladas e Em Execução: Gerenciar",
    u"KOLT_GERE_CVARA;120;Cadastro de Varas: Gerenciar",
    u"KOLT_PESQ_CVARA;121;Cadastro de Varas: Consultar",
    u"KOLT_GERE_ALPRO;122;Alteração de Processo de Execução: Gerenciar",
    u"KOLT_GERE_ADLOT;123;Criação e Inclusão de Lotes: Gerenciar",
    u"KOLT_GERE_NUCDA;124;Numeração de CDAs: Gerenciar",
    u"KOLT_PESQ_CARHO;125;Somente Carnê Honorários: Consultar",
    u"KOLT_GERE_DESCO;126;Permitir Lançar Descontos no Parcelamento em Execução",
    u"KOLT_GERE_RETRO;127;Permitir Vencimento Retroativo no Parcelamento em Execução",
    u"KOLT_PESQ_RECON;128;Relatório de Débitos por Contribuinte: Consultar",
    u"KOLT_PESQ_DEMAC;129;Relatório Demonstrativo de Acordos: Consultar",
    u"KOLT_GERE_VPPEQ;130;Vara e Processo de Processo de Execução com Status Quitado: Gerenciar",
    u"KOLT_PESQ_RELIN;131;Relatório de Inscrição em Dívida: Consultar",
    u"KOLT_GERE_ATORI;132;Permitir Reativação da Dívida de Origem",
    u"KOLT_GERE_DOCOC;133;Documentos da Ocorrência: Gerenciar",
    u"KOLT_PESQ_DOCOC;134;Documentos da Ocorrência: Consultar",
    u"KOLT_PESQ_RELUS;135;Relatório Usuário Simples: Consultar",
    u"KOLT_GERE_RELRA;136;Manutenção do Relatório do Usuário: Gerenciar",
    u"KOLT_PESQ_RRAPI;137;Relatório do Usuário: Consultar",
    u"KOLT_PESQ_RELRA;138;Relatório do Usuário - Manutenção: Consultar",
    u"KOLT_EXPT_RRAPI;139;Relatório Rápido para Excel: Exportar",
    u"KOLT_GERE_ARREM;140;Status de Arrematado em Execução Fiscal: Gerenciar",
    u"KOLT_PESQ_LTACC;141;Lotes de Acordos Cancelados: Consultar",
    u"KOLT_GERE_CAACL;142;Cancelar Acordo em Lote: Gerenciar",
    u"KOLT_TRAM_TDPRO;143;Processo em Qualquer Situação: Tramitar",
    u"KOLT_GERA_SIMDA;144;Simulacao de Acordo de Dívida: Gerar",
    u"KOLT_GERA_SIMEF;145;Simulacao de Acordo de Execucao Fiscal: Gerar",
    u"KOLT_GERA_PETLO;146;Petição em Lote: Gerar",
    u"KOLT_GERA_CPEX;147;Cancelar Processo de Execução em Lote: Gerenciar",
    u"KOLT_GERA_REPE;148;Reativar Processo de Execução: Gerenciar",
    u"KOLT_GERE_ZEQNUM;149;Gerar ZEQ Número: Gerenciar",
    u"KOLT_GERE_REPAOR;150;Retornar detalhes ao módulo origem: Gerenciar",
    u"KOLT_GERE_ALTVPDIV;151;Permite alterar o valor de parcelas do Acordo da Dívida: Gerenciar",
    u"KOLT_GERE_ALTVPEXE;152;Permite alterar o valor de parcelas do Acordo da Execução: Gerenciar",
    u"KOLT_GERE_LEVDEB;153;Relatório de Levantamento de Débitos: Gerenciar",
    u"KOLT_GERE_TRLEI;154;Tributos - Fundamento Legal: Gerenciar",
    u"KOLT_PESQ_TRLEI;155;Tributos - Fundamento Legal: Consultar",
    u"KOLT_GERE_TRCLAS;156;Tributos - Classificação Contábil da Conta: Gerenciar",
    u"KOLT_PESQ_TRCLAS;157;Tributos - Classificação Contábil da Conta: Consultar",
    u"KOLT_GERE_TRDES;158;Tributos - Desmembramento: Gerenciar",
    u"KOLT_PESQ_TRDES;159;Tributos - Desmembramento: Consultar",
    u"KOLT_GERE_NTFDIV;160; Notificação de Dívidas: Gerenciar",
    u"KOLT_PESQ_NTFDIV;161; Notificação de Dívidas: Consultar",
    u"KOLT_GERE_AMOPA;162;Atualização Monetária de Parcelas",
    u"KOLT_GERE_UNICON;163;Unificação de Pessoas: Gerenciar",
    u"KOLT_GERE_RELNOT;164;Relatório de Notificação de Dívida: Gerenciar",
    u"KOLT_GERE_GEGQU;165;Guia de Quitação (Acordo): Gerenciar",
    u"KOLT_PESQ_BNNUM;166;Consulta Usando Nosso Número: Consultar",
    u"KOLT_GERE_EDPROC;167;Editar Processos de Execução Zerados: Gerenciar",
    u"KOLT_PESQ_CEREMT;168;Pesquisar Certidões Emitidas: Consultar",
    u"KOLT_GERE_FIDIAT;169;Relatório de Livro de Dívida Ativas: Gerenciar",
    u"KOLT_GERE_REMIDA;170;Permissão para Remover uma IDA de uma Execução Fiscal: Gerenciar",
    u"KOLT_GERE_FIRESADIAT;171;Relatório de Resumo Anual de Dívida Atvia: Gerenciar",
    u"KOLT_GERE_FICANPE;172;Relatório de Cancelamento por Período: Gerenciar",
    u"KOLT_GERE_CADPEN;173;Cadastro de Penhora: Gerenciar",
    u"KOLT_GERE_PENHORA;174;Dívidas em Penhora: Gerenciar",
    u"KOLT_GERE_QUITPRO;175;Quitação de Dívidas por Processo",
    u"KOLT_GERE_GAQAJEL;176;Geração de Arquivos para Ajuizamento Eletrônico: Gerenciar",
    u"KOLT_GERE_CSLAJEL;177;Consulta de Lotes de Ajuizamento Eletrônico: Gerenciar",
    u"KOLT_GERE_CNFAJEL;178;Configuração de Peticionamento Eletrônico: Gerenciar",
    u"KOLT_GERE_ENARQAE;179;Envio de Peticionamento Eletrônico: Gerenciar",
    u"KOLT_GERE_GRINELE;180;Intimação Eletrônica: Gerenciar",
    u"KOLT_GERE_LSTBLQE;181;Lista de Bloqueio de Execução: Gerenciar",
    u"KOLT_GERE_PROTESTO;182;Protesto de CDA: Gerenciar",
    u"KOLT_GERE_RELEXPR;183;Relatório de Execuções por Período: Gerenciar",
    u"KOLT_GERE_PERPET;184;Perfis de Peticionamento: Gerenciar",
    u"KOLT_GERE_ACHONO;185;Manutenção de Carnês Complementares em Acordos: Gerenciar",
    u"KOLT_GERE_PRESCANC;186;Prescrever e Cancelar Divida: Gerenciar",
    u"KOLT_GERE_ADDEVENTO;187;Adicionar eventos de peticionamento à processos de execução: Gerenciar",
    u"KOLT_GERE_LEMBPEXE;189;Lembretes de processos de execução: Gerenciar",
    u"KOLT_GERE_IMPDJO;190;Importação de arquivos de depósitos judiciais: Gerenciar",
    u"KOLT_GERE_RELESP;191;Impressão de relatórios de usuário: Gerenciar",
    u"KOLT_GERE_MNTKIT;192;Impressão de documentos de processos em lote: Gerenciar",
    u"KOLT_GERE_FRAPAG;193;Recalcular fração paga de dívida: Gerenciar",
    u"KOLT_GERE_ISECMJ;194;Isentar multa, juros e correção da guia",
    u"KOLT_GERE_MPRES;195;Restituição de Parcelas: Gerenciar",
    u"KOLT_GERE_GUIDTC;196;Modificar data de cálculo de guia de quitação: Gerenciar",
    u"KOLT_GERE_ASCDAEL;197;Assinatura de CDA de kits do Ajuizamento Eletrônico: Gerenciar",
    u"KOLT_GERE_FIXAJEL;198;Correção de erros de envio do Ajuizamento Eletrônico: Gerenciar",
    u"KOLT_MONI_CONSUL;188;Monitor de Consultas",
    u"KOLT_MONITOR_REL;199;Monitor de Relatórios: Consultar",
    u"KOLT_USERS_SUPER;200;Supervisor do Módulo KOLT 2000",
    u"KOLT_GERE_ADDACEX;201;Incluir Acordo de Execução: Gerenciar",
    u"KOLT_GERE_REDAL;202;Reativar Dívidas Ativas em Lote: Gerenciar",
};

// The common tools of the administration module (positions 171 and above),
// the lines of its catalogue that reach this module's rights.
const char16_t *const catalogo_LinhasAdministracao[] = {
    u"UVE_PESQU_AUDIT;171;Auditoria dos Sistemas: Consultar",
    u"UVE_GERIR_AUDIT;172;Auditoria dos Sistemas: Gerenciar",
    u"UVE_PESQ_RAMAIS;173;Lista Telefônica: Consultar",
    u"UVE_GERI_RAMAIS;174;Lista Telefônica: Gerenciar",
    u"UVE_PESQ_BANCOS;175;Instituições Financeiras: Consultar",
    u"UVE_GERI_BANCOS;176;Instituições Financeiras: Gerenciar",
    u"UVE_GERI_FOLLOW;177;Follow-Up: Gerenciar",
    u"UVE_PESQ_FONTES;178;Fontes de Pesquisas: Consultar",
    u"UVE_GERI_FONTES;179;Fontes de Pesquisas: Gerenciar",
    u"UVE_PESQ_PROCED;180;Normas e Procedimentos: Consultar",
    u"UVE_GERI_PROCED;181;Normas e Procedimentos: Gerenciar",
    u"UVE_EDIT_PROCED;182;Normas e Procedimentos: Editar",
    u"UVE_EXPT_TABELA;183;Exportar Tabelas: Gerenciar",
    u"UVE_PESQ_RECIBO;185;Recibos de Documentos: Consultar",
    u"UVE_GERI_RECIBO;186;Recibos de Documentos: Gerenciar",
    u"UVE_MONITOR_REL;187;Monitor de Relatórios: Consultar",
    u"UVE_MONI_CONSUL;188;Monitor de Consultas",
    u"UVE_QELM_EXPLO;189;QELM Explorer",
    u"UVE_GERE_LAYEM;190;Gerador de Layout de E-mail",
    u"UVE_EDIT_TEXTO;191;Editor de Texto",
    u"UVE_USERS_SUPMD;200;Supervisor do Módulo UVE 2000",
    u"UVE_USERS_SUPER;201;Supervisor do Korvane",
};

// Pairs a module code with its block of catalogue lines. Positions count within one module, so the
// pairing matters: 171 is UVE_PESQU_AUDIT under UVEZ but KOLT_GERE_FIRESADIAT under KOLT. A line
// does not carry its module code, and once blocks are joined only the key's prefix tells them
// apart. A further catalogue takes its own array, declared above, and one entry in the table
// below; the lookup loop needs no change.
struct catalogo_TModulo
{
    // Stored in upper case, because the lookup raises the requested code to upper case and
    // compares without folding this side. An entry written in lower case would not be found by its
    // code, though "ALL" would still list it.
    const char16_t *Codigo;
    // A view of one of the arrays above, not a copy. The arrays have static storage, so the view
    // stays valid for the whole run. The span takes its length from the array type, so lines can
    // be added or removed without keeping a count or an end marker.
    std::span<const char16_t *const> Linhas;
};

// The suite's modules with a catalogue, in the order "ALL" lists them.
const catalogo_TModulo catalogo_Modulos[] = {
    {u"UVEZ", catalogo_LinhasAdministracao},
    {u"KOLT", catalogo_LinhasKolt},
};

// Adds to the end of the list and leaves what is already there, which lets the caller join several
// catalogues by calling it once per module. The order of the array becomes the order of the list:
// KOLT's line for 188 comes out after the one for 198, with no sorting by position.
void catalogo_Acrescentar(QStringList &lista, std::span<const char16_t *const> linhas)
{
    // Each entry is a bare pointer, so fromUtf16 reads up to the terminating zero of the literal
    // and copies the text into a QString of its own. The UTF-16 literals keep accented letters
    // such as those in "Dívida" without a conversion through an 8-bit encoding.
    for (const char16_t *linha : linhas)
        lista.append(QString::fromUtf16(linha));
}

} // namespace

QStringList PREENCHERACESSO(const QString &Modulo)
{
    // Raises the case but does not trim: "kolt" finds KOLT and "all" works like "ALL", while "KOLT
    // " with a trailing blank matches no entry and ends in an empty list.
    const QString modulo = Modulo.toUpper();
    QStringList lista;
    // Runs through the whole table without stopping at a match, since "ALL" has to collect every
    // entry. A specific code still gets its lines once, because each code stands once in the
    // table; a second entry with the same code would append its lines as well.
    for (const catalogo_TModulo &catalogo : catalogo_Modulos) {
        // The code is held as a char16_t pointer; wrapping it in QStringView makes this a
        // comparison of whole texts, so a prefix such as "UVE" does not select UVEZ. "ALL" is
        // tested beside the codes and is therefore reserved: a module named that way could not be
        // asked for alone.
        if (modulo == u"ALL" || modulo == QStringView(catalogo.Codigo))
            catalogo_Acrescentar(lista, catalogo.Linhas);
    }
    // Still empty when no entry matched. An unknown code is not an error here, and the caller
    // cannot tell it from a module whose catalogue has no lines.
    return lista;
}

// Reads field 0, counted from zero: "KOLT_GERE_PESSO;023;..." gives "KOLT_GERE_PESSO". The key
// does not identify a line by itself, since the line at position 092 gives the same one. Because
// TConfAcessos checks by key, a grant at either position opens that key; code that needs to tell
// the two apart has to read the position too.
QString ChaveDaLinha(const QString &Linha)
{
    return PegarTexto(Linha, 0, u';', u'A');
}

// Reads field 1 as a decimal number, so "023" gives 23 and the leading zero does not mean octal.
// The range is not checked: a line with "300" would return 300. A caller that indexes the rights
// digits must first test for 1 to 255, as acesso_LinhasConcedidas does with its own parsing, which
// skips a malformed line where this method throws.
int PosicaoDaLinha(const QString &Linha)
{
    const QString campo = PegarTexto(Linha, 1, u';', u'A');
    // toInt returns 0 on failure, the same value that "000" would give, so the flag is what
    // separates a bad field from a real number.
    bool ok = false;
    const int posicao = campo.toInt(&ok);
    // Also reached when the field is empty, as in a line without a second field. Throwing keeps
    // the 0 of a failed conversion from passing as a position; the message quotes the field as it
    // was read.
    if (!ok)
        throw EErroConversao(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(campo));
    return posicao;
}

// Reads field 2. The semicolon is the separator, so a description must not contain one, or the
// text after it would fall into a further field.
QString DescricaoDaLinha(const QString &Linha)
{
    // Called without the last argument that the key and the position pass, in keeping with the
    // header's promise of the text as it stands: the lines at 160 and 161 keep the blank before
    // "Notificação".
    return PegarTexto(Linha, 2, u';');
}
