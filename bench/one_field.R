# The one-field statistics of statplot's report, computed by R on the same
# values: quantiles (type 2), histogram counts, box plot statistics and the
# stem-and-leaf display.
#   Rscript one_field.R values.txt        CPU seconds per computation of all
#                                         four, in a warm loop (the
#                                         computation alone)
#   Rscript one_field.R values.txt once   reads the values and computes all
#                                         four once, as a user would
args <- commandArgs(trailingOnly = TRUE)
x <- scan(args[1], quiet = TRUE)
once <- function() {
  quantile(x, c(0.25, 0.5, 0.75), type = 2)
  hist(x, plot = FALSE)
  boxplot.stats(x)
  capture.output(stem(x))
}
if (length(args) > 1 && args[2] == "once") {
  invisible(once())
  quit(save = "no")
}
cpu <- function() {
  t <- proc.time()
  t[["user.self"]] + t[["sys.self"]]
}
invisible(once())
runs <- 0
started <- cpu()
repeat {
  once()
  runs <- runs + 1
  spent <- cpu() - started
  if (spent >= 1 && runs >= 3) break
}
cat(sprintf("%.6f\n", spent / runs))
