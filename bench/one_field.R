# The one-field statistics of statplot's report, computed by R on the same
# values: quantiles (type 2), histogram counts, box plot statistics and the
# stem-and-leaf display. Prints the seconds per computation of all four.
#   Rscript one_field.R values.txt
args <- commandArgs(trailingOnly = TRUE)
x <- scan(args[1], quiet = TRUE)
once <- function() {
  quantile(x, c(0.25, 0.5, 0.75), type = 2)
  hist(x, plot = FALSE)
  boxplot.stats(x)
  capture.output(stem(x))
}
invisible(once())
runs <- 0
started <- proc.time()[["elapsed"]]
repeat {
  once()
  runs <- runs + 1
  spent <- proc.time()[["elapsed"]] - started
  if (spent >= 1 && runs >= 3) break
}
cat(sprintf("%.6f\n", spent / runs))
