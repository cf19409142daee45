/*
 * Declares the parameters of the KOLT module and keeps their rows in the form the program expects.
 * RegistraParametrosKolt hands CarregaParametrosModulo to the registration list, and
 * CarregaParametros later calls it inside its transaction. That procedure reads the codes present,
 * inserts the missing ones from the table DeclaracoesKolt and then lets
 * ReconfiguraParametrosModulo rewrite columns of a few codes. The table therefore shapes new rows
 * only, while the reconfigurations also reach rows that exist already. DeclaraParametroModulo is a
 * second way in, for a single code on demand. VALOR is set at the insert and not touched again
 * here.
 */
#include "ParametrosKolt.h"

#include "Parametros.h"

#include <QSet>

namespace {

// One text serves as the registration name and as the MODULO of the rows. The registration is
// matched in any case, but the rows are matched exactly, and the column takes 4 characters, which
// this name fills. It is an object at namespace level, so code that runs during another file's
// static initialization might meet it before it is built.
const QString ModuloKolt = QStringLiteral("KOLT");

// One declaration: no competence, no mask and no decimals for any of them.
// Itens holds the ";"-separated ITEMS lines: the choices of B and I, the
// select of S and O, the sub-parameter lines of V.
struct TDeclaracaoParametro {
    // At most 8 characters, the width of the key column: NovoParametro would cut a longer code,
    // and the test in CarregaParametrosModulo, which uses the whole code, would then miss the row
    // at every start. The case is stored as written: ValorParametro finds "MaxParc" in any case,
    // but ParametroExiste and ParametroGrava need exactly this spelling. Should a code stand here
    // twice, the first entry gives the row.
    const char *Codigo;
    // A single letter, which decides how ValorParametro converts the value. B, I, S and O come
    // back as the stored text, so ACORDO reads as the text "0", neither a number nor the label
    // "Sempre", and EFMANUAL as the one text "0,1,2", which its reader has to take apart.
    const char *Tipo;
    // On a read only type C uses it, to cut the text: with 64, PSPREVCA gives at most 64
    // characters. It does not limit a number, and a composite takes the sizes of its texts from
    // its own ITEMS lines.
    int Tamanho;
    // The starting value, used when the row is inserted and cut to 200 characters there; a change
    // here does not reach a row that exists. For type V it holds one piece per line of Itens, in
    // the same order. ATINTPRE has "True|5" for the lines ATDEBITO (L) and ATDPRAZO (I), which
    // reads as "S" and 5. Inside a composite a switch is on only as "True", whereas a parameter of
    // type L by itself returns its text unchanged.
    const char *Valor;
    // A text of which only the first character is stored. ValorParametro does not look at it, so a
    // parameter declared with "N" is read like the others.
    const char *Visivel;
    // Cut to 200 characters when stored. Correcting it here changes new rows only; for rows that
    // exist, the description must also be named in ReconfiguraParametrosModulo, as is done for
    // DIVFLTST.
    const char *Descricao;
    // Split at each ";", so a line cannot contain one, and a select has to be written without it.
    // Within a line of type V, "|" parts the name, label, type and size: "DIA1|Dia 1|C|5" is a
    // text of at most 5 characters named DIA1. A line put in the middle shifts the pairing with
    // the values already stored, which the declaration does not rewrite; a line added at the end
    // leaves the earlier pairs as they were.
    const char *Itens;
    // Stored as NULL when empty. Text given here is stored as it stands, whereas a reconfiguration
    // of the same column ends each line with a break.
    const char *DescricaoCompleta;
};

// In declaration order.
const TDeclaracaoParametro DeclaracoesKolt[] = {
    {"M_AR_ANT", "L", 1, "N", "S", "Habilitar Manutenção de Acordos Antiga", "", ""},
    {"GRIDADV", "L", 1, "0", "S", "Usar Grid Avançado (Mais Lento)", "", ""},
    {"PAGGRADE", "N", 5, "300", "S", "Linhas lidas por vez nas listas grandes (0: todas)", "", ""},
    {"FIDICDIV", "L", 1, "0", "S", "Filtrar Dicionário ao Iniciar", "", ""},
    {"FICADDIV", "L", 1, "0", "S", "Usar Filtro Rápido na Dívida Ativa", "", ""},
    {"FILTRAP", "L", 1, "S", "S", "Manutenção de Acordos com Filtro Dic. Dados", "", ""},
    {"INFPD031", "L", 1, "N", "S", "Informar na Inscrição Individual e em Lote o Número do Processo Origem.", "", ""},
    {"ACORDO", "B", 1, "0", "S", "Bloquear acordo caso o processo não esteja preenchido", "Sempre;Nunca;Opcional", ""},
    {"ACORDEVE", "L", 1, "N", "S", "Permitir agrupar acordos por devedor", "", ""},
    {"DIVIEXEC", "L", 1, "N", "N", "Permitir agrupar acordos de Dívida e Execução", "", ""},
    {"PARC_RAT", "B", 1, "0", "S", "Ajustar o rateio do carnê na parcela", "Última;Primeira", ""},
    {"TOL_VENC", "N", 3, "0", "S", "Dias de tolerância para o vencimento das parcelas do acordo", "", ""},
    {"MaxParc", "N", 3, "1", "S", "Número máximo de parcelas do acordo", "", ""},
    {"MinParc", "N", 6, "1", "S", "Valor mínimo por parcela do acordo", "", ""},
    {"ACOREXDA", "L", 1, "N", "N", "Permitir Alteração de Dívidas em Execução no Cadastro da Dívida", "", ""},
    {"TRADEBEX", "L", 1, "N", "N", "Permitir tranferência de débitos para dívidas em execução", "", ""},
    {"FOLHAINI", "N", 1, "2", "S", "Folha inicial do livro", "", ""},
    {"CARPESS", "L", 1, "S", "S", "Carregar informações de todas as pessoas", "", ""},
    {"VINCENDA", "L", 1, "N", "S", "Mostrar parcelas vencidas na certidão de débitos", "", ""},
    {"TOLERAR", "N", 3, "0", "S", "Dias de tolerância para considerar débitos", "", ""},
    {"PROCESSO", "B", 1, "0", "S", "Processo obrigatório para baixas de pagamento", "Sempre;Nunca;Opcional", ""},
    {"PROC_DAT", "B", 1, "0", "S", "Processo obrigatório para alterações no cadastro da dívida ativa", "Sempre;Nunca;Opcional", ""},
    {"PROC_ACO", "B", 1, "0", "S", "Processo obrigatório para cancelamento de acordos", "Sempre;Nunca;Opcional", ""},
    {"PROC_EXE", "B", 1, "0", "S", "Processo obrigatório para alterações no cadastro da execução fiscal", "Sempre;Nunca;Opcional", ""},
    {"DESC_ACO", "L", 1, "S", "S", "Permitir desconto na realização de acordos", "", ""},
    {"ATUALIZA", "B", 1, "1", "S", "Atualizar Cadastro da Dívida Ativa após cancelamento do acordo", "Sempre;Nunca;Opcional", ""},
    {"ATUA_DAT", "B", 1, "1", "S", "Atualizar Dívida Ativa antes de gerar acordo", "Sempre;Nunca;Opcional", ""},
    {"ATDEXCDA", "L", 1, "N", "N", "Atualizar Dívida Ativa em Execução Fiscal no Cadastro da Dívida", "", ""},
    {"ATUADIVI", "B", 1, "1", "S", "Realizar atualização de Dívidas no Cadastro da Dívida Ativa", "Sempre;Nunca;Opcional", ""},
    {"ATUADIEX", "B", 1, "1", "S", "Realizar atualização de Dívidas em Execução no Processo de Execução", "Sempre;Nunca;Opcional", ""},
    {"FORMINSC", "N", 5, "0", "S", "Fórmula Padrão para Cálculo de Inscrição", "", ""},
    {"FORMDIVI", "N", 5, "0", "S", "Fórmula Padrão para Divida", "", ""},
    {"FORMEXEC", "N", 5, "0", "S", "Fórmula Padrão para Execução", "", ""},
    {"DEDU_UF", "C", 8, "UFM", "S", "Sigla da unidade fiscal utilizada na correção da dedução", "", ""},
    {"DEDU_AC", "L", 1, "N", "S", "Utilizar unidade fiscal acumulada na correção da dedução", "", ""},
    {"PREXECDA", "L", 1, "N", "N", "Exibir dívidas em execução fiscal no cadastro da dívida ativa", "", ""},
    {"EFMANUAL", "I", 30, "0,1,2", "S", "Modo de Execução Fiscal", "Manual;Arquivo Remessa;Eletrônico;Protesto", ""},
    {"LANACODJ", "L", 1, "N", "S", "Lançamento e acordo de despesas judiciais separado do processo", "", ""},
    {"AGRACEXE", "L", 1, "N", "S", "Agrupar acordos de dívidas em Execução Fiscal por devedor", "", ""},
    {"ACPREAJU", "L", 1, "N", "S", "Permitir realizar acordos de dívidas pré-ajuizadas", "", ""},
    {"NPARC_EE", "N", 3, "1", "S", "Número máximo de parcelas do acordo de dívidas em execução", "", ""},
    {"MIVAL_EE", "N", 6, "1", "S", "Valor mínimo por parcela do acordo de dívidas em execução", "", ""},
    {"NPARC_HO", "N", 3, "1", "S", "Número máximo de parcelas dos honorários", "", ""},
    {"MIVAL_HO", "N", 6, "1", "S", "Valor mínimo por parcela dos honorários", "", ""},
    {"NPARC_GA", "N", 3, "1", "S", "Número máximo de parcelas da GARE", "", ""},
    {"NPARC_GR", "N", 3, "1", "S", "Número máximo de parcelas da GRU", "", ""},
    {"MIVAL_GA", "N", 6, "1", "S", "Valor mínimo por parcela da GARE", "", ""},
    {"MIVAL_GR", "N", 6, "1", "S", "Valor mínimo por parcela da GRU", "", ""},
    {"NPARC_TR", "N", 3, "1", "S", "Número máximo de parcelas das Tramitações", "", ""},
    {"MIVAL_TR", "N", 6, "1", "S", "Valor mínimo por parcela das Tramitações", "", ""},
    {"GAREPGTO", "B", 1, "0", "S", "Forma de pagamento da GARE do processo", "Selecionar;Carnê a parte;Adicionar na 1ª parcela;Ratear no acordo", ""},
    {"GRUPAGTO", "B", 1, "0", "S", "Forma de pagamento da GRU do processo", "Selecionar;Carnê a parte;Adicionar na 1ª parcela;Ratear no acordo", ""},
    {"TRAMPGTO", "B", 1, "0", "S", "Forma de pagamento das tramitações do processo", "Selecionar;Carnê a parte;Adicionar na 1ª parcela;Ratear no acordo", ""},
    {"HONOPGTO", "B", 1, "0", "S", "Forma de pagamento dos honorários do processo", "Selecionar;Carnê a parte;Adicionar na 1ª parcela;Ratear no acordo", ""},
    {"PREX_CDA", "N", 8, "0", "S", "Código do relatório para imprimir CDA no Processo de Execução", "", ""},
    {"PREX_PET", "N", 8, "0", "S", "Código do relatório para imprimir Petição no Processo de Execução", "", ""},
    {"QTDIDAPR", "N", 8, "5", "S", "Quantidade máxima de IDAs por processo", "", ""},
    {"DATADEDU", "L", 1, "N", "S", "Permitir Alteração da Data de Dedução, na inclusão de parcelas a deduzir", "", ""},
    {"COMVALER", "B", 1, "1", "S", "Lotes fórum - comparar registros enviados com retornados", "Criar Log apenas de Registros Não Importados;Não Comparar;Criar Log de Registros Importador e Não Importados", ""},
    {"CANCPREX", "L", 1, "S", "S", "Cancelar Pré-Execução", "", ""},
    {"CANACEXE", "L", 1, "N", "N", "Cancelar/Reativar Acordos em execução na Tela da Div. Ativa", "", ""},
    {"FORMACOR", "N", 5, "0", "S", "Fórmula padrão para inclusao de Acordos de Dívida", "", ""},
    {"FORMACOE", "N", 5, "0", "S", "Fórmula padrão para inclusao de Acordos de Execução", "", ""},
    {"ATIVDPVR", "L", 1, "S", "N", "Ativar as Colunas de Débito Principal e Valor Rateado ", "", ""},
    {"POSEFNEG", "L", 1, "N", "S", "Ativar exibição de Certidão Positiva com efeito Negativa", "", ""},
    {"DBTOIMOB", "L", 1, "N", "S", "Consultar débitos do Imobiliário para emissão de Certidão", "", ""},
    {"DBTOMOBI", "L", 1, "N", "S", "Consultar débitos do Mobiliário para emissão de Certidão", "", ""},
    {"DEBTOBLQ", "L", 1, "N", "S", "Consultar débitos do BLQ para emissão de Certidão", "", ""},
    {"DIASCERT", "N", 3, "30", "S", "Número de dias de validade da Certidão Negativa", "", ""},
    {"FORMGUIA", "N", 8, "-1", "S", "Fórmula para Atualização de Guia de Quitação (Dívida)", "", ""},
    {"FORMGUIE", "N", 8, "-1", "S", "Fórmula para Atualização de Guia de Quitação (Execução)", "", ""},
    {"PSPREVCA", "C", 64, "", "S", "Observação da Prévia de Acordo da Cobrança Amigável (64 Caracteres)", "", ""},
    {"BLOQPARC", "L", 1, "S", "N", "Bloquear Visualização na Web de parcelas fora do exercício corrente", "SIM;NÃO", ""},
    {"PROCJUR", "C", 100, "", "N", "Procedure Utilizada para Cálculo de Juros Futuros", "", ""},
    {"FORMDIVA", "N", 8, "-1", "S", "Fórmula para Atualização de Guia de Quitação c/Acordo (Dívida)", "", ""},
    {"FORMEXEA", "N", 8, "-1", "S", "Fórmula para Atualização de Guia de Quitação c/Acordo (Execução)", "", ""},
    {"DUPLTRAM", "L", 1, "S", "S", "Permitir Inclusão de Tramitação Duplicada em Lote", "", ""},
    {"MULTJURO", "L", 1, "S", "S", "Calcular multa e juros na entrada da consulta de carnês", "", ""},
    {"FORMCANA", "N", 8, "0", "N", "Fórmula para Cancelamento de Acordos", "", ""},
    {"NUMLIVOB", "B", 1, "0", "S", "Número do livro obrigatório na inscrição em dívida", "Sempre;Nunca;Opcional", ""},
    {"DIAS1PAR", "N", 3, "0", "S", "Número de dias para o vencimento da primeira parcela", "", ""},
    {"FORMDED", "N", 8, "0", "S", "Fórmula para Cálculo da Dedução", "", ""},
    {"APENSA", "C", 1, "N", "S", "Apensamento automático ao efetuar acordo", "", ""},
    {"DEBTOZOC", "L", 1, "N", "S", "Consultar débitos do ZOC para emissão de Certidão", "", ""},
    {"ALTCARCA", "L", 1, "N", "S", "Permitir alteração em carnês Cancelados e Quitados", "", ""},
    {"SELCADDV", "L", 1, "S", "S", "Seletor de colunas no Cadastro da Divida", "", ""},
    {"FORMADIT", "N", 5, "0", "S", "Fórmula Padrão para Aditamento", "", ""},
    {"NCDALOTE", "L", 1, "N", "N", "Numerar CDA na tela de lotes", "", ""},
    {"CODPADMU", "C", 7, "0", "-1", "Código do município para endereços vazios na geração de Arquivos TJ", "", ""},
    {"EFENDLOG", "L", 1, "S", "N", "Validar logradouro na execução fiscal", "select endereco_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDNUM", "L", 1, "N", "N", "Validar número do endereço na execução fiscal", "select numero_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDBAI", "L", 1, "S", "N", "Validar bairro na execução fiscal", "select bairro_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDCID", "L", 1, "S", "N", "Validar cidade na execução fiscal", "select cidade_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDEST", "L", 1, "S", "N", "Validar estado na execução fiscal", "select estado_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDCEP", "L", 1, "S", "N", "Validar CEP na execução fiscal", "select cep_entrega from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFENDMTJ", "L", 1, "S", "N", "Validar Código TJRJ do Município na execução fiscal", "select codigo_tjrj from proc_kolt_enderecos(:chave, :modulo)", ""},
    {"EFCPFCPJ", "C", 1, "A", "N", "Validação de CPF e CNPJ na execução fiscal", "", ""},
    {"PSQCARHO", "L", 1, "N", "S", "Visualizar Somente Carnê de Honarários", "", ""},
    {"DESPERAT", "L", 1, "N", "S", "Utilizar desconto percentual no valor atual da dívida", "", ""},
    {"HAEXTRA", "L", 1, "N", "S", "Habilita excluir Tramitação", "", ""},
    {"HAVAEPRO", "L", 1, "N", "S", "Permitir Alterar Vara e Pr. Execução de processos quitados", "", ""},
    {"REATORIG", "L", 1, "N", "S", "Permitir reativar dívida de Origem", "", ""},
    {"DIASLEIL", "N", 5, "-1", "S", "Dias de tolerância para parcelamento antes do Leilão", "", ""},
    {"LOTCANAC", "L", 1, "N", "S", "Usar lote para cancelamento de Acordos.", "", ""},
    {"TEMPPERG", "N", 8, "5", "S", "Quantidade de segundos espera mensagem", "", ""},
    {"CANCDIV", "L", 1, "S", "S", "Cancela Dívida quando pago parcela de Origem", "", ""},
    {"OCINDINS", "L", 1, "N", "S", "Adicionar Ocorrência individual na inscrição da Dívida", "", ""},
    {"FORMINFO", "B", 1, "1", "S", "Informar fórmula de cálculo de acordo na Divida ou Execução", "Sempre;Nunca;Opcional", ""},
    {"KOLTWEB", "L", 1, "S", "S", "Exibir Impressão de 2a Via de Carnê de Dívida no Qelmyarb", "", ""},
    {"NMCLIENT", "C", 60, "", "S", "Nome do Cliente (Remessa FORUM / PRODESP)", "", ""},
    {"EFRMCANC", "L", 1, "N", "S", "Exibir formula de Cancelamento de Acordos de Execução Fiscal", "", ""},
    {"ATDIVSUS", "L", 1, "N", "S", "Atualizar Dívida com status Suspenso", "", ""},
    {"FLTCOBAM", "B", 1, "2", "S", "Filtro padrão da \"Cobrança Amigável\"", "Devedor;Inscrição da dívida;Inscrição de origem;Pesquisa total;Ref. Dívida;Inscrição Mestre;Co-Responsável", ""},
    {"PTOTEXEC", "L", 1, "N", "S", "Permitir informar Valor Total de Acordo de Execução", "", ""},
    {"DTPRIPAR", "L", 1, "N", "S", "Vencimento da primeira parcela na data do acordo", "", ""},
    {"ALTVPDIV", "B", 1, "0", "S", "Permite alterar o valor de parcelas do Acordo da Dívida", "Não Permitir;Replicar valores abaixo;Ratear valores abaixo", ""},
    {"ALTVPEXE", "B", 1, "0", "S", "Permite alterar o valor de parcelas do Acordo da Execução", "Não Permitir;Replicar valores abaixo;Ratear valores abaixo", ""},
    {"ACDIVEXE", "L", 1, "N", "S", "Permitir Impressão de Acordos Ajuizados via WEB", "", ""},
    {"PesqPess", "L", 1, "N", "S", "Exibir Pesquisa/inclusão de pessoas", "", ""},
    {"DIVFLTST", "C", 15, "", "S", "Status padrão p/ filtro Cobrança Amigável.Usar separador \",\"", "", ""},
    {"PESQTDLO", "L", 1, "N", "S", "Pesquisar em todos os logradouros o endereço da pessoa", "", ""},
    {"AGRUPCDA", "L", 1, "N", "S", "Agrupar Módulo, Inscrição e Devedor na numeração de CDA", "", ""},
    {"BLACREPR", "B", 1, "0", "S", "Bloquear acordo caso o responsável não esteja preenchido", "Não obrigatório;Obrigatório;Obrigatório (Somente pessoa física)", ""},
    {"RELUSADO", "L", 1, "S", "S", "Utilizar a opção de Relatórios Mais Usados", "", ""},
    {"INCHDEJU", "L", 1, "N", "S", "Incluir Histórico de Depósito Judicial", "NÃO;SIM", ""},
    {"LYPDGQDV", "N", 9, "0", "S", "Layout Padrão da Guia de Quitação de Dívida", "", ""},
    {"LYPDGQPC", "N", 9, "0", "S", "Layout Padrão da Guia de Quitação de Parcela de Acordo", "", ""},
    {"SUSPENSO", "L", 1, "N", "S", "Certidão de Débito para Dívida Suspensa Sempre Negativa", "", ""},
    {"PRVMMSSE", "L", 1, "S", "S", "Permitir o vencimento da 1ª parcela com data superior ao mês corrente", "", ""},
    {"PRACOIND", "L", 1, "S", "S", "Permitir gerar acordos das dívidas individualmente", "", ""},
    {"PERGUIDI", "L", 1, "N", "S", "Permitir gerar guia de quitação na origem das parcelas que estiverem em dívida ativa.", "", ""},
    {"USRFDJAC", "L", 1, "S", "S", "Utilizar depósito judicial", "", ""},
    {"PRRETFOR", "B", 1, "0", "S", "Padrão de Retorno de arquivos do fórum", "Estadual;SAJ", ""},
    {"CARACESP", "L", 1, "N", "S", "Permitir valores com caracteres especiais na crítica da execução fiscal.", "", ""},
    {"CNTGQPNH", "S", 8, "", "S", "Conta para guia de penhora", "select conta, descricao from zeq_plano_contas where tipo = 1 and modulo = 'KOLT' and ativa = 'S' order by descricao", ""},
    {"SITCARNE", "B", 1, "3", "S", "Status do carnê após gerado", "Padrão Impresso;Padrão Calculado;Sempre Impresso;Sempre Calculado;", ""},
    {"PRTCARNE", "B", 1, "0", "S", "Opção preferencial da impressão de acordo", "Consulta;Carnê;", ""},
    {"MDCFVIIT", "B", 1, "0", "S", "Modo de Configuração de Visualização de Intimação", "Livre;Somente próprias e sem procurador;Somente próprias", "Permite configurar como se comportará a funcionalidade de visualização e atribuição de intimações."},
    {"HABPETEL", "L", 1, "N", "N", "Habilitar peticionamento eletrônico de processos de execução (TJ-SP)", "", ""},
    {"HABINTPS", "L", 1, "N", "N", "Habilitar aspectos do peticionamento eletrônico (Intermediárias / Intimações / Painel)", "", ""},
    {"UTMSENPE", "B", 1, "0", "S", "Configurações de endereço de partes ao pré-ajuizar processos", "Endereço Origem p/ devedor e Contribuinte p/ restantes;Sempre endereço origem;Sempre endereço contribuinte", ""},
    {"DIAVNPAC", "N", 2, "0", "S", "Dia de vencimento de parcela de acordo (0 para desabilitar)", "", ""},
    {"PROCDESM", "B", 1, "0", "S", "Gerar Ocorrência para o Desmembramento do Processo", "Sempre;Nunca;Opcional", ""},
    {"QUITLEIL", "N", 5, "-1", "S", "Dias de tolerância para quitação antes do Leilão", "", ""},
    {"CPPARVEN", "L", 1, "S", "S", "Considerar Certidão Positiva quando houver parcela de acordo vencida", "", ""},
    {"CANCELET", "L", 1, "N", "S", "Cancelar processo de execução eletrônico em aberto", "", ""},
    {"PERPTPEN", "V", 255, "N|-1", "S", "Configuração de geração automática de peticionamento intermediário ao lançar penhora ou arresto", "HABILITA|Habilitar geração automática|L;PERFIL|Código do perfil padrão (-1 para selecionar)|N", ""},
    {"ALTVLRPA", "L", 1, "N", "S", "Permite alterar o valor das parcelas", "", ""},
    {"OCPENARR", "L", 1, "S", "S", "Adicionar Ocorrência na Penhora/Arresto", "", ""},
    {"ATDIVPET", "L", 1, "N", "S", "Atualizar dívidas antes de enviar peticionamento intermediário", "", ""},
    {"HISTCNEX", "V", 255, "False|", "S", "Histórico de ocorrência padrão ao cancelar execução", "HBHISTP|Habilitar histórico|L;TEXTHIST|Texto do histórico padrão|C|250", "Utilizar macros para substituir dados"},
    {"ARQUIDJO", "L", 1, "N", "N", "Habilitar Importação / Consulta de Arquivos de Depósitos Judiciais", "", ""},
    {"ACORAPEN", "L", 1, "N", "S", "Obrigar que todos os processos apensados no mesmo façam parte do acordo", "", ""},
    {"FILTRORE", "V", 255, "False|False", "S", "Configurações do filtro rápido de processos de execução", "EXCLUIDO|Filtrar processos excluídos com os válidos|L;APENSADO|Filtrar processos apensados / mestre em conjunto|L", ""},
    {"APENEXEC", "L", 1, "N", "N", "Não utilizar recursos da dívida (sistema apenas para execução fiscal)", "", ""},
    {"SINCITPO", "L", 1, "S", "S", "Sincronizar próximas intimações de processos para procurador designado na primeira intimação", "", ""},
    {"LIBASPEN", "L", 1, "N", "S", "Liberar geração de acordo / guia ao lançar penhora", "", ""},
    {"INTDESEX", "L", 1, "N", "S", "Salvar descrição extra e histórico de edições da descrição da intimação", "", ""},
    {"HABPROTE", "L", 1, "N", "N", "Habilitar funcionalidade de protesto de dívidas", "", ""},
    {"HONOFORM", "V", 255, "False|0|0", "S", "Configurar parâmetros de honorários através de fórmula", "HABILITA|Habilitar|L;PARCMAX1|Qtde. Máxima para diferenciar 1ª parcela|I;PCRMIN1P|% Mínima 1ª parcela|I", ""},
    {"REACANSU", "L", 1, "N", "S", "Habilitar opção para reativar as dividas do processo somente as canceladas ou suspensas", "", ""},
    {"DEBISSPP", "L", 1, "N", "S", "Considerar débitos de preços públicos da pessoa jurídica ao gerar certidão para inscrições mobiliárias", "", ""},
    {"INTPREAC", "L", 1, "S", "S", "Considerar a data de criação de um acordo como data de interrupção de prescrição", "", ""},
    {"ISENGUIA", "L", 1, "S", "S", "Habilitar opção de isenção de juros e multa em guias de agrupamento de parcelas", "", ""},
    {"LOTEGRUP", "B", 1, "0", "S", "Modo de agrupamento de dívidas do lote de ajuizamento", "Definir ao adicionar dívidas;Definir ao criar o lote;Sempre agrupar por inscrição;Sempre agrupar por contribuinte;Sempre agrupar por contribuinte e inscrição", ""},
    {"DEBISSTR", "O", 255, "", "S", "Preços públicos considerados como débito de ISS ao emitir certidão", "SELECT REFERENCIAL, DESCRICAO FROM ZOC_CADASTRO", ""},
    {"RELACDIV", "I", 255, "0,1,2,3,4,5,6,7,8,9", "S", "Relatórios disponíveis para impressão na realização de acordo de dívida ativa", "Previsão Fixa;Layout de Previsão;Modelo 1 (Todas as Opções);Modelo 2 (Pré-Selecionado);Modelo 2 (Pré-Selecionado / Calculado);[Simulação] Previsão Fixa;[Simulação] Layout de Previsão;[Simulação] Modelo 1 (Todas as Opções);[Simulação] Modelo 2 (Pré-Selecionado);[Simulação] Modelo 2 (Pré-Selecionado / Calculado)", ""},
    {"RELACEXE", "I", 255, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", "S", "Relatórios disponíveis para impressão na realização de acordo de execução fiscal", "Modelo 1 (Todas as Opções);Modelo 2 (Pré-Selecionado);Modelo 2 (Pré-Selecionado / Via Cliente);Modelo 2 (Pré-Selecionado / Calculado);Modelo 3 (Separado);Modelo 4 (Débito + Custas);Modelo 5 (Layout de Usuário);[Simulação] Modelo 1 (Todas as Opções);[Simulação] Modelo 2 (Pré-Selecionado);[Simulação] Modelo 2 (Pré-Selecionado / Via Cliente);[Simulação] Modelo 2 (Pré-Selecionado / Calculado);[Simulação] Modelo 3 (Separado);[Simulação] Modelo 4 (Débito + Custas);[Simulação] Modelo 5 (Layout de Usuário);Modelo 6 (Todas as Opções + Honorários);[Simulação] Modelo 6 (Todas as Opções + Honorários)", ""},
    {"INSDEVCC", "B", 1, "0", "S", "Configuração de inscrição de devedores do cadastro / carnê em dívida ativa", "Definir ao inscrever (padrão carnê);Definir ao inscrever (padrão devedor);Inscrever sempre o devedor do carnê;Inscrever sempre o devedor do cadastro", ""},
    {"CONFLACO", "V", 250, "True|True|True|True|True|True|True|True|True|Parcelas Guias e/ou Restantes", "S", "Configuração do layout de acordo modelo 6", "DARE|Exibir DARE?|L;GRU|Exibir GRU?|L;TRAMIT|Exibir Tramitações?|L;HONO|Exibir Honorários?|L;NA1PARC|Exibir Na 1ª parcela do acordo?|L;RATEADO|Exibir Rateado no acordo?|L;CARNPART|Exibir Em carnê/guia a parte?|L;PRIMPARC|Exibir coluna Primeira(s) Parcela(s)?|L;PARCREST|Exibir coluna Parcelas Restantes?|L;NOMEPARC|Descrição da coluna de Parcelas Restantes|C|50", ""},
    {"PEAJUACO", "L", 1, "N", "S", "Realizar ajuizamento eletrônico de dívidas Em Acordo", "", ""},
    {"RESPGUIA", "L", 1, "N", "S", "Atribuir responsável pela guia de quitação", "", ""},
    {"ATUAREFA", "B", 1, "3", "S", "Atualizar Dívida Ativa Antes de Refazer o Acordo", "Sim;Não Atualizar para Acordos em Dia;Não Atualizar;Padrão do Sistema", ""},
    {"ATINTPRE", "V", 250, "True|5", "N", "Configuração da Atualização de Interrupções de Prescrição de Dívidas", "ATDEBITO|Atualizar todas as dívidas independente de prazo|L;ATDPRAZO|Prazo de atualização (em anos)|I", ""},
    {"PROCCERT", "B", 1, "1", "S", "Exigência de processo para geração de certidão de débitos", "Sempre;Nunca;Opcional", ""},
    {"NADICERT", "L", 1, "N", "N", "Definir natureza da dívida ao gerar certidão de débitos", "", ""},
    {"DTFIXAAC", "V", 250, "False|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31", "S", "Configuração de dias fixos para vencimento de parcelas de acordos", "HABILITA|Habilitar (usar + para próximo mês)|L;DIA1|Dia 1|C|5;DIA2|Dia 2|C|5;DIA3|Dia 3|C|5;DIA4|Dia 4|C|5;DIA5|Dia 5|C|5;DIA6|Dia 6|C|5;DIA7|Dia 7|C|5;DIA8|Dia 8|C|5;DIA9|Dia 9|C|5;DIA10|Dia 10|C|5;DIA11|Dia 11|C|5;DIA12|Dia 12|C|5;DIA13|Dia 13|C|5;DIA14|Dia 14|C|5;DIA15|Dia 15|C|5;DIA16|Dia 16|C|5;DIA17|Dia 17|C|5;DIA18|Dia 18|C|5;DIA19|Dia 19|C|5;DIA20|Dia 20|C|5;DIA21|Dia 21|C|5;DIA22|Dia 22|C|5;DIA23|Dia 23|C|5;DIA24|Dia 24|C|5;DIA25|Dia 25|C|5;DIA26|Dia 26|C|5;DIA27|Dia 27|C|5;DIA28|Dia 28|C|5;DIA29|Dia 29|C|5;DIA30|Dia 30|C|5;DIA31|Dia 31|C|5", ""},
    {"BASEGARE", "L", 1, "S", "S", "Exibir nos relatórios \"Total base para Gare, GRU e Honorários\"", "NÃO;SIM", ""},
    {"PDNI", "L", 1, "N", "N", "Parcelamento de débito não inscrito", "", ""},
    {"REATCONF", "L", 1, "N", "N", "Confirmar situação da dívida p/ reativação", "", ""},
    {"VOLTMODO", "L", 1, "N", "N", "Voltar ao módulo de origem com Acordo porém com nenhuma parcela paga", "", ""},
    {"CALCHONO", "L", 1, "N", "N", "Calcular e exibir honorários nos relatórios de previsão de acordo", "", ""},
    {"INSCLVEA", "L", 1, "N", "N", "Permitir inscrever cobrança amigável em livro apenas quando a mesma estiver com status \"Em Aberto\"", "", ""},
    {"DEINTPAS", "L", 1, "N", "N", "Desabilitar a tela de intimações dentro do painel situacional ", "", ""},
    {"PARCODCA", "L", 1, "N", "S", "Permite cancelar processos com status \"Em Arcodo (C.A)\"", "", ""},
};

} // namespace

void CarregaParametrosModulo()
{
    // One read of the rows there are; at a start with nothing missing no
    // statement follows but the reconfigurations' reads.
    const QSet<QString> existentes = CodigosParametrosGerais(ModuloKolt);
    // The codes are compared with their case, as they are stored. Each missing code costs a
    // further query, since NovoParametro tests for the row again before it inserts. Competence and
    // mask go as null texts and the decimals as 0, so every N of the table is read as a whole
    // number.
    for (const TDeclaracaoParametro &d : DeclaracoesKolt)
        if (!existentes.contains(QString::fromUtf8(d.Codigo)))
            NovoParametro(ModuloKolt, QString::fromUtf8(d.Codigo), QString::fromUtf8(d.Descricao),
                          QString::fromUtf8(d.Tipo), d.Tamanho, 0, QString::fromUtf8(d.Valor),
                          QString::fromUtf8(d.Visivel), QString(), QString(),
                          QString::fromUtf8(d.Itens), QString::fromUtf8(d.DescricaoCompleta));
    // The result is dropped: a reconfiguration that changes nothing or is refused does not undo
    // the inserts or stop the start.
    ReconfiguraParametrosModulo();
}

// True means that the code belongs to the table, whether its row was inserted now or was there
// before; false means an unknown code, for which nothing is written. Only the table's form is
// applied, without the reconfigurations: a DIVFLTST inserted here is a type C of 15 characters
// until the next CarregaParametrosModulo makes it a type I.
bool DeclaraParametroModulo(const QString &codigo)
{
    for (const TDeclaracaoParametro &d : DeclaracoesKolt) {
        // The case counts: "MAXPARC" does not find the entry "MaxParc" and ends in false.
        if (codigo != QString::fromUtf8(d.Codigo))
            continue;
        // Asked with an empty competence, so a row of any competence is enough to skip the insert.
        if (!ParametroExiste(codigo, ModuloKolt, QString()))
            NovoParametro(ModuloKolt, codigo, QString::fromUtf8(d.Descricao), QString::fromUtf8(d.Tipo), d.Tamanho, 0,
                          QString::fromUtf8(d.Valor), QString::fromUtf8(d.Visivel), QString(), QString(),
                          QString::fromUtf8(d.Itens), QString::fromUtf8(d.DescricaoCompleta));
        // Returned without looking at what NovoParametro answered; a database error during the
        // insert passes through as an exception instead.
        return true;
    }
    return false;
}

// Each call stands alone: the results of the first five are dropped, and a false from one does not
// keep the next from running. The value returned is that of LOTEGRUP, so it says nothing about the
// other codes. Values chosen by the user survive, because ReconfiguraParametro leaves VALOR out.
// When the rows are in this form already, each call costs one read.
bool ReconfiguraParametrosModulo()
{
    // Seven choices, stored as seven lines of ITEMS. The table declares DIVFLTST with no choices
    // at all, so this list is their only source.
    const QString statusDivida = QStringLiteral(
        "Em Aberto;Em Acordo;Em Execução;Quitado;Cancelado;Anistiado;Suspenso");
    // Used for both description columns. They are stored differently: descricao takes the text as
    // it is, descricao_completa the same text followed by a line break.
    const QString descricaoDivflt = QStringLiteral("Status padrão p/ filtro de Cobrança Amigável");
    const QString descricaoUtmsenpe =
        QStringLiteral("Configurações de endereço de partes ao pré-ajuizar processos");

    // Names and values are two lists paired by position, so an entry added to one needs its
    // partner in the other; with unequal lengths the call changes nothing and gives false. The
    // four columns repeat the table's entry for EFMANUAL, so a row just inserted is only read, and
    // the call matters for rows that hold another form. Both places have to be changed together,
    // or this one overrides the table.
    ReconfiguraParametro(
        ModuloKolt, QStringLiteral("EFMANUAL"),
        {QStringLiteral("tipo"), QStringLiteral("items"), QStringLiteral("descricao"),
         QStringLiteral("tamanho")},
        {QStringLiteral("I"), QStringLiteral("Manual;Arquivo Remessa;Eletrônico;Protesto"),
         QStringLiteral("Modo de Execução Fiscal"), QStringLiteral("30")});
    ReconfiguraParametro(
        ModuloKolt, QStringLiteral("DIVFLTST"),
        {QStringLiteral("tipo"), QStringLiteral("descricao"), QStringLiteral("descricao_completa"),
         QStringLiteral("items"), QStringLiteral("tamanho")},
        {QStringLiteral("I"), descricaoDivflt, descricaoDivflt, statusDivida,
         QStringLiteral("30")});
    // The same sixteen lines as in the table, repeated so that rows inserted with another list
    // receive them. The literals are joined by the compiler, so each piece but the last has to end
    // in ";", or two choices would melt into one. "Items" may be written with a capital because
    // the column name is put in lower case before use. Type and size are not named and keep what
    // the row has.
    ReconfiguraParametro(
        ModuloKolt, QStringLiteral("RELACEXE"), {QStringLiteral("Items")},
        {QStringLiteral(
            "Modelo 1 (Todas as Opções);Modelo 2 (Pré-Selecionado);"
            "Modelo 2 (Pré-Selecionado / Via Cliente);Modelo 2 (Pré-Selecionado / Calculado);"
            "Modelo 3 (Separado);Modelo 4 (Débito + Custas);Modelo 5 (Layout de Usuário);"
            "[Simulação] Modelo 1 (Todas as Opções);[Simulação] Modelo 2 (Pré-Selecionado);"
            "[Simulação] Modelo 2 (Pré-Selecionado / Via Cliente);"
            "[Simulação] Modelo 2 (Pré-Selecionado / Calculado);[Simulação] Modelo 3 (Separado);"
            "[Simulação] Modelo 4 (Débito + Custas);[Simulação] Modelo 5 (Layout de Usuário);"
            "Modelo 6 (Todas as Opções + Honorários);"
            "[Simulação] Modelo 6 (Todas as Opções + Honorários)")});
    // Only the choices are rewritten, with the four the table declares; a row just inserted
    // already matches, and no update follows.
    ReconfiguraParametro(
        ModuloKolt, QStringLiteral("ATUAREFA"), {QStringLiteral("Items")},
        {QStringLiteral("Sim;Não Atualizar para Acordos em Dia;Não Atualizar;Padrão do Sistema")});
    // The table leaves the complete description empty, so a row just inserted differs in that
    // column and is updated once; later starts find it equal. One differing column is enough for
    // all five to be written. The size is given as text and converted to a number before it is
    // compared, and a text that is no number would make the whole call give false.
    ReconfiguraParametro(
        ModuloKolt, QStringLiteral("UTMSENPE"),
        {QStringLiteral("tipo"), QStringLiteral("items"), QStringLiteral("descricao"),
         QStringLiteral("tamanho"), QStringLiteral("descricao_completa")},
        {QStringLiteral("B"),
         QStringLiteral("Endereço Origem p/ devedor e Contribuinte p/ restantes;"
                        "Sempre endereço origem;Sempre endereço contribuinte"),
         descricaoUtmsenpe, QStringLiteral("1"), descricaoUtmsenpe});
    // The table declares five choices and this list has eight, so a new row gets three more within
    // the run that inserts it. The first five are the same and in the same order. An entry added
    // only to the table would be removed again by this call.
    return ReconfiguraParametro(
        ModuloKolt, QStringLiteral("LOTEGRUP"), {QStringLiteral("Items")},
        {QStringLiteral("Definir ao adicionar dívidas;Definir ao criar o lote;"
                        "Sempre agrupar por inscrição;Sempre agrupar por contribuinte;"
                        "Sempre agrupar por contribuinte e inscrição;Agrupar por inscrição;"
                        "Agrupar por contribuinte;Agrupar por contribuinte e inscrição")});
}

// To be called before CarregaParametrosAoIniciar, which otherwise finds no procedure for the
// module and gives false, and before CarregaParametros, which throws. Nothing is read or written
// at this point. A second call adds another entry to the list, but the search stops at the first.
void RegistraParametrosKolt()
{
    // The procedure itself is handed over, not its result; it runs only in a program whose
    // Info.Modulo is this name, in any case.
    RegistraFuncaoModulo(ModuloKolt, CarregaParametrosModulo);
}
